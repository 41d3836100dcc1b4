/*
 * Answers the read-only questions about a base: one shortest route, a list of routes, methods, a
 * phrase search, occurrence counts and names. A command checks its numeric or query options first,
 * loads a KnowledgeBase of its own, turns typed names into codes, runs the query and formats the
 * result. An empty result is an answer, not an error: StatusFor gives it the exit status for
 * nothing found. The two route commands can also draw a DOT graph; in the others a form that is
 * not JSON gives the text lines.
 */
#include "cli/query_commands.h"

#include <utility>

#include "cli/base_loading.h"
#include "cli/command_error.h"
#include "cli/dot_output.h"
#include "cli/json_output.h"
#include "cli/substance_names.h"
#include "cli/text_output.h"
#include "ops/method_rows.h"
#include "ops/occurrence_statistics.h"
#include "platform/cp437.h"
#include "route/block_methods.h"
#include "route/chain_list.h"
#include "route/route_enumeration.h"
#include "route/shortest_chain.h"
#include "route/shortest_route.h"

namespace kompendium {

namespace {

int StatusFor(bool found) { return found ? kExitFound : kExitNothingFound; }

// The method "s1 + s2 -> p" named by one --block value "S1,P,S2". Names may
// hold commas themselves: of the ways to cut the text at two commas, the one
// whose three parts are names exactly is taken, else the one whose parts
// are each the whole of one name with case and diacritics ignored; a text
// with exactly two commas is cut there and its parts matched like any
// name.
struct BlockedMethod {
  SubstanceCode s1 = 0;
  SubstanceCode p = 0;
  SubstanceCode s2 = 0;
  // Left at 0 by ParseBlock; RouteCommand fills it with the count that BlockMethods returns, and
  // the JSON answer shows it.
  int pairs = 0;
};

// Works in three stages: two commas are cut directly, more commas try the splits with exact names,
// and folded names are tried if no exact split fits. The codes returned are not yet known to form
// a reaction; RouteCommand finds that out when it blocks them.
BlockedMethod ParseBlock(const KnowledgeBase& kb, const std::string& text) {
  std::vector<size_t> commas;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ',') commas.push_back(i);
  }
  // Cuts at the commas numbered a and b, with a < b; other commas stay inside the parts. For
  // "x,1,2,y" the commas stand at 1, 3 and 5, so parts(0, 2) gives "x", "1,2" and "y".
  auto parts = [&](size_t a, size_t b) {
    return std::make_tuple(
        text.substr(0, commas[a]),
        text.substr(commas[a] + 1, commas[b] - commas[a] - 1),
        text.substr(commas[b] + 1));
  };
  // The code below needs two commas to cut at, so shorter texts must end here.
  if (commas.size() < 2) {
    FailCommand("--block *" + text + "*: potrzebne S1,P,S2.");
  }
  // With a single possible cut there is nothing to choose between, so the parts can go through the
  // same name matching as the other options.
  if (commas.size() == 2) {
    auto [s1, p, s2] = parts(0, 1);
    return {ResolveSubstance(kb, s1, NameLists::kMain, "surowiec_1"),
            ResolveSubstance(kb, p, NameLists::kMain, "produkt"),
            ResolveSubstance(kb, s2, NameLists::kMainAux, "surowiec_2"), 0};
  }
  // The splits whose three parts `code` finds (0: not found).
  auto fitting = [&](auto&& code) {
    std::vector<BlockedMethod> fits;
    // Visits each pair of commas once: three commas give 3 splits, four give 6. The bound is
    // written a + 1 < size so that b has a comma left to stand on.
    for (size_t a = 0; a + 1 < commas.size(); ++a) {
      for (size_t b = a + 1; b < commas.size(); ++b) {
        auto [s1, p, s2] = parts(a, b);
        const SubstanceCode c1 = code(s1, NameLists::kMain);
        const SubstanceCode cp = code(p, NameLists::kMain);
        const SubstanceCode c2 = code(s2, NameLists::kMainAux);
        // One part without a code rules out the whole split, so a half-matched cut never counts as
        // a fit.
        if (c1 > 0 && cp > 0 && c2 > 0) fits.push_back({c1, cp, c2, 0});
      }
    }
    return fits;
  };
  std::vector<BlockedMethod> fits =
      fitting([&](const std::string& name, NameLists lists) -> SubstanceCode {
        // The main list is asked first, so a name in both lists gets its main code. The auxiliary
        // index has its own numbering, which AuxCode turns into a substance code; a miss must stay
        // 0 and not go through that conversion, or it could pass for a find.
        if (const SubstanceCode c = kb.MainIndex.Find(name); c > 0) return c;
        if (lists == NameLists::kMain) return 0;
        const SubstanceCode k = kb.AuxIndex.Find(name);
        return k > 0 ? kb.AuxCode(k) : 0;
      });
  // Folded names are built and tried only when no exact split exists. Two or more exact splits
  // therefore go straight to the refusal below and are not settled by looser matching.
  if (fits.empty()) {
    const FoldedNames folded(kb);
    fits = fitting([&](const std::string& name, NameLists lists) {
      return folded.Whole(name, lists);
    });
  }
  // Neither zero fits nor several are guessed at. The front() below needs this check, as it may
  // not be called on an empty vector.
  if (fits.size() != 1) {
    FailCommand("--block *" + text +
                "*: nie da sie jednoznacznie podzielic na S1,P,S2.");
  }
  return fits.front();
}

Json BlockedJson(const KnowledgeBase& kb, const BlockedMethod& b) {
  Json j;
  j["first"] = SubstanceJson(kb, b.s1);
  j["second"] = SubstanceJson(kb, b.s2);
  j["product"] = SubstanceJson(kb, b.p);
  j["pairs"] = b.pairs;
  return j;
}

Json MethodsJson(const KnowledgeBase& kb, const std::vector<MethodRow>& rows) {
  Json methods = Json::array();
  for (const MethodRow& row : rows) methods.push_back(MethodJson(kb, row));
  return methods;
}

// The arrow is passed through to MethodLine; the search command sets "=" where the methods command
// keeps the default.
std::string MethodLines(const KnowledgeBase& kb,
                        const std::vector<MethodRow>& rows,
                        std::string_view arrow = "->") {
  std::string out;
  for (const MethodRow& row : rows) out += MethodLine(kb, row, arrow) + "\n";
  return out;
}

// Both bounds are allowed values: with 1 and 9, the values 1 and 9 pass while 0 and 10 are
// refused.
void RequireRange(const char* option, int value, int lowest, int highest) {
  if (value < lowest || value > highest) {
    FailCommand(std::string(option) + " " + std::to_string(value) +
                " poza zakresem: dozwolone od " + std::to_string(lowest) +
                " do " + std::to_string(highest) + ".");
  }
}

// The codes of a route's first substrate and product.
std::pair<SubstanceCode, SubstanceCode> RouteEnds(const KnowledgeBase& kb,
                                                  const std::string& from,
                                                  const std::string& to) {
  return {ResolveSubstance(kb, from, NameLists::kMain, "surowiec_1"),
          ResolveSubstance(kb, to, NameLists::kMain, "produkt")};
}

}  // namespace

CommandOutput RouteCommand(const CommonOptions& common,
                           const RouteOptions& options) {
  // Checked before the load, so a bad value is reported without reading the base.
  RequireRange("--max-steps", options.max_steps, 1, kShortestRouteLevels);
  KnowledgeBase kb;
  LoadBaseForCommand(kb, common);
  const auto [from, to] = RouteEnds(kb, options.from, options.to);
  std::vector<BlockedMethod> blocked;
  for (const std::string& text : options.blocks) {
    BlockedMethod b = ParseBlock(kb, text);
    // Blocking works on the table of the base loaded for this call and must come before the
    // search, which reads the same table. A block that matches no reaction ends the command, so a
    // mistyped one cannot pass unnoticed.
    b.pairs = BlockMethods(kb.ReactionTable, b.s1, b.p, b.s2);
    if (b.pairs == 0) {
      FailCommand("--block *" + text + "*: nie ma takiej reakcji w bazie.");
    }
    blocked.push_back(b);
  }
  const ShortestChain found =
      FindShortestChain(kb.ReactionTable, from, to, options.max_steps);
  // No route becomes an empty chain, so the JSON below has step_count 0 and empty steps without a
  // special case. Whether a route was found is still read from found.chain, not from the length.
  const RouteChain chain = found.chain.value_or(RouteChain{});

  CommandOutput result{StatusFor(found.chain.has_value()), ""};
  switch (common.form) {
    case OutputForm::kDot:
      // Without a route the graph gets no chains at all, not a list holding one empty chain; the
      // two ends are passed either way.
      result.out = DotGraph(kb,
                            found.chain ? std::vector<RouteChain>{chain}
                                        : std::vector<RouteChain>{},
                            from, to);
      break;
    case OutputForm::kJson: {
      Json j;
      j["command"] = "route";
      j["from"] = SubstanceJson(kb, from);
      j["to"] = SubstanceJson(kb, to);
      j["max_steps"] = options.max_steps;
      j["blocked"] = Json::array();
      for (const BlockedMethod& b : blocked) {
        j["blocked"].push_back(BlockedJson(kb, b));
      }
      j["found"] = found.chain.has_value();
      j["levels_searched"] = found.levels;
      j["step_count"] = chain.size();
      j["steps"] = ChainStepsJson(kb, chain);
      result.out = JsonAnswerText(j);
      break;
    }
    case OutputForm::kText:
      result.out = ChainLines(kb, chain);
      break;
  }
  return result;
}

CommandOutput RoutesCommand(const CommonOptions& common,
                            const RoutesOptions& options) {
  RequireRange("--depth", options.depth, 1, kEnumerationLevels);
  RequireRange("--limit", options.limit, 1, kEnumerationChainLimit);
  KnowledgeBase kb;
  LoadBaseForCommand(kb, common);
  const auto [from, to] = RouteEnds(kb, options.from, options.to);
  // Depth and limit both restrict the search, so chain_count is the number of chains listed here,
  // not a total for the whole base.
  const std::vector<ListedChain> chains =
      ListChains(kb.ReactionTable, from, to, options.depth, options.limit);

  CommandOutput result{StatusFor(!chains.empty()), ""};
  switch (common.form) {
    case OutputForm::kDot: {
      std::vector<RouteChain> plain;
      // DotGraph takes bare chains, so the number and level count of a listed chain are dropped
      // for this form.
      for (const ListedChain& c : chains) plain.push_back(c.chain);
      result.out = DotGraph(kb, plain, from, to);
      break;
    }
    case OutputForm::kJson: {
      Json j;
      j["command"] = "routes";
      j["from"] = SubstanceJson(kb, from);
      j["to"] = SubstanceJson(kb, to);
      j["depth"] = options.depth;
      j["limit"] = options.limit;
      j["chain_count"] = chains.size();
      j["chains"] = Json::array();
      for (const ListedChain& c : chains) {
        Json chain;
        chain["number"] = c.number;
        chain["levels"] = c.levels;
        chain["steps"] = ChainStepsJson(kb, c.chain);
        j["chains"].push_back(std::move(chain));
      }
      result.out = JsonAnswerText(j);
      break;
    }
    case OutputForm::kText:
      for (const ListedChain& c : chains) {
        result.out += "Droga nr. " + std::to_string(c.number) +
                      " (poziomow: " + std::to_string(c.levels) + ")\n" +
                      ChainLines(kb, c.chain);
      }
      break;
  }
  return result;
}

CommandOutput MethodsCommand(const CommonOptions& common,
                             const MethodsOptions& options) {
  // Counts the kinds of query given, so none and several are refused by one test: a product
  // together with a pair gives 2. The if chain further down relies on this, as it would otherwise
  // silently take the first kind.
  const int queries = (options.product ? 1 : 0) + (options.substrate ? 1 : 0) +
                      (options.pair.empty() ? 0 : 1);
  if (queries != 1) {
    FailCommand(
        "methods: podaj jedno z --product P, --substrate S, "
        "--pair S1 S2.");
  }
  KnowledgeBase kb;
  LoadBaseForCommand(kb, common);
  // Filled in either form, because the query and its substances are at hand in the branches below;
  // the text form simply leaves it unused.
  Json j;
  j["command"] = "methods";
  std::vector<MethodRow> rows;
  if (options.product) {
    const SubstanceCode p =
        ResolveSubstance(kb, *options.product, NameLists::kMain, "produkt");
    rows = MethodsForProduct(kb, p);
    j["query"] = "product";
    j["product"] = SubstanceJson(kb, p);
  } else if (options.substrate) {
    const SubstanceCode s1 = ResolveSubstance(kb, *options.substrate,
                                              NameLists::kMain, "surowiec_1");
    rows = MethodsOfSubstrate(kb, s1);
    j["query"] = "substrate";
    j["substrate"] = SubstanceJson(kb, s1);
  } else {
    // Two names are needed in the pair; at() throws if one is absent. Their order matters, since
    // only the second may be an auxiliary substance.
    const SubstanceCode s1 = ResolveSubstance(kb, options.pair.at(0),
                                              NameLists::kMain, "surowiec_1");
    const SubstanceCode s2 = ResolveSubstance(
        kb, options.pair.at(1), NameLists::kMainAux, "surowiec_2");
    rows = MethodsOfPair(kb, s1, s2);
    j["query"] = "pair";
    j["substrate"] = SubstanceJson(kb, s1);
    j["second"] = SubstanceJson(kb, s2);
  }
  CommandOutput result{StatusFor(!rows.empty()), ""};
  if (common.form == OutputForm::kJson) {
    j["method_count"] = rows.size();
    j["methods"] = MethodsJson(kb, rows);
    result.out = JsonAnswerText(j);
  } else {
    result.out = MethodLines(kb, rows);
  }
  return result;
}

CommandOutput SearchCommand(const CommonOptions& common,
                            const std::string& phrase) {
  KnowledgeBase kb;
  LoadBaseForCommand(kb, common);
  const std::vector<MethodRow> rows = PhraseMatches(kb, phrase);
  CommandOutput result{StatusFor(!rows.empty()), ""};
  if (common.form == OutputForm::kJson) {
    Json j;
    j["command"] = "search";
    j["phrase"] = DataTextToUtf8(phrase);
    j["method_count"] = rows.size();
    j["methods"] = MethodsJson(kb, rows);
    result.out = JsonAnswerText(j);
  } else {
    result.out = MethodLines(kb, rows, "=");
  }
  return result;
}

CommandOutput StatsCommand(const CommonOptions& common) {
  KnowledgeBase kb;
  LoadBaseForCommand(kb, common);
  const std::vector<int32_t> order = OccurrenceOrder(kb);
  CommandOutput result{StatusFor(!order.empty()), ""};
  Json substances = Json::array();
  // One pass serves both forms, in the order OccurrenceOrder gives: JSON entries gather in
  // substances, text lines go straight into the result. The number i is both the index into the
  // two count tables and the substance code.
  for (int32_t i : order) {
    const auto at = static_cast<size_t>(i);
    const long as_substrate = kb.SubstrateCounts[at];
    const long as_product = kb.ProductCounts[at];
    if (common.form == OutputForm::kJson) {
      Json s = SubstanceJson(kb, i);
      // The total is the sum of the two roles: 5 times as substrate and 2 as product give 7, 5, 2,
      // in the same order as the columns of the text form.
      s["total"] = as_substrate + as_product;
      s["as_substrate"] = as_substrate;
      s["as_product"] = as_product;
      substances.push_back(std::move(s));
    } else {
      result.out += NameText(kb, i) + "\t" +
                    std::to_string(as_substrate + as_product) + "\t" +
                    std::to_string(as_substrate) + "\t" +
                    std::to_string(as_product) + "\n";
    }
  }
  if (common.form == OutputForm::kJson) {
    Json j;
    j["command"] = "stats";
    j["substance_count"] = order.size();
    j["substances"] = std::move(substances);
    result.out = JsonAnswerText(j);
  }
  return result;
}

CommandOutput FindCommand(const CommonOptions& common,
                          const std::string& text) {
  KnowledgeBase kb;
  LoadBaseForCommand(kb, common);
  // Several matches are a normal result here, unlike where a command needs one substance, and
  // auxiliary names are searched as well as main ones.
  const std::vector<SubstanceCode> codes =
      FindNames(kb, text, NameLists::kMainAux);
  CommandOutput result{StatusFor(!codes.empty()), ""};
  if (common.form == OutputForm::kJson) {
    Json j;
    j["command"] = "find";
    j["text"] = DataTextToUtf8(text);
    j["name_count"] = codes.size();
    j["names"] = Json::array();
    for (SubstanceCode code : codes)
      j["names"].push_back(SubstanceJson(kb, code));
    result.out = JsonAnswerText(j);
  } else {
    for (SubstanceCode code : codes) result.out += NameText(kb, code) + "\n";
  }
  return result;
}

}  // namespace kompendium
