// The command line answers as the menu does: for a table of pairs on the
// bundled base and on the yeast network, `route` gives the route of key C,
// `routes` the chains of key T in their order, and `methods` the methods
// that keys P, M and R list, the menu's side run on a session in memory.
#include <gtest/gtest.h>

#include <memory>

#include "cli/cli_test_support.h"
#include "kb/load_knowledge_base.h"
#include "ops/method_text.h"
#include "ops/product_query.h"
#include "ops/substrate_pair_query.h"
#include "ops/substrate_query.h"
#include "platform/headless_console.h"
#include "platform/program_end.h"
#include "route/route_enumeration.h"
#include "route/shortest_route.h"
#include "ui/session.h"

namespace kompendium {
namespace {

using cli_testing::JsonOf;
using cli_testing::RunProgram;
using Json = nlohmann::json;

// A console that keeps the route of every key wait at which one is shown:
// key T waits once after each chain.
class ChainRecorder : public HeadlessConsole {
 public:
  Session* session = nullptr;
  std::vector<RouteChain> chains;

  void WaitForInput(double timeout_s) override {
    if (timeout_s < 0 && session && session->RouteFound) {
      const RouteChain& shown = session->ShownRoute;
      if (chains.empty() || chains.back() != shown) chains.push_back(shown);
    }
    HeadlessConsole::WaitForInput(timeout_s);
  }
};

struct Menu {
  ChainRecorder console;
  Session session{console};
  explicit Menu(const std::filesystem::path& base) {
    console.session = &session;
    session.kb.Folder = base;
    LoadKnowledgeBase(session.kb);
    session.io.screen().Clear();
  }
  SubstanceCode Code(const std::string& name) {
    SubstanceCode code = session.kb.MainIndex.Find(name);
    if (code == 0) code = session.kb.AuxCode(session.kb.AuxIndex.Find(name));
    return code;
  }
  void Choose(const std::string& s1, const std::string& p,
              const std::string& s2 = "") {
    session.Substrate1Code = Code(s1);
    session.Substrate1Name = s1;
    session.ProductCode = Code(p);
    session.ProductName = p;
    session.Substrate2Code = s2.empty() ? 0 : Code(s2);
    session.Substrate2Name = s2;
    session.io.screen().Clear();
    session.ListLineCounter = 0;
  }
  // The row in UTF-8 without its trailing blanks.
  std::string Row(int row) {
    std::string text = session.io.screen().RowUtf8(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

// A fresh session for every case, so no key typed for one case is left for
// the next.
std::unique_ptr<Menu> MenuOn(const std::filesystem::path& base) {
  return std::make_unique<Menu>(base);
}

struct RoutePair {
  const char* base;  // "data" or "yeast"
  const char* from;
  const char* to;
};

std::filesystem::path BaseOf(const RoutePair& pair) {
  return std::string(pair.base) == "yeast" ? cli_testing::YeastBase()
                                           : cli_testing::BundledBase();
}

const RoutePair kPairs[] = {
    {"data", "benzen", "kwas acetylosalicylowy"},
    {"data", "fenol", "chlorobenzen"},
    {"data", "chlorobenzen", "fenol"},
    {"data", "etanol", "etanol"},
    {"data", "kwas acetylosalicylowy", "benzen"},  // no route
    {"yeast", "D-glucose", "ethanol"},
    {"yeast", "L-aspartate", "L-lysine"},
    {"yeast", "pyruvate", "L-valine"},
    {"yeast", "palmitate", "acetyl-CoA"},
    {"yeast", "ethanol", "D-glucose"},  // no route
};

// The text cut to `width` bytes or filled with blanks to it (the texts
// compared are ASCII).
std::string Cut(const std::string& text, size_t width) {
  return PadTo(text, width);
}

// As a row shows it: without its trailing blanks.
std::string Shown(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(MenuAgreementTest, RouteIsTheRouteOfKeyC) {
  for (const RoutePair& pair : kPairs) {
    SCOPED_TRACE(std::string(pair.from) + " -> " + pair.to);
    std::unique_ptr<Menu> owner = MenuOn(BaseOf(pair));
    Menu& menu = *owner;
    menu.Choose(pair.from, pair.to);
    ShowShortestRoute(menu.session);
    const cli_testing::Run run = RunProgram(
        {"route", pair.from, pair.to, "--json", "--base", BaseOf(pair)});
    const Json j = JsonOf(run);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(run.status, menu.session.RouteFound ? 0 : 1);
    EXPECT_EQ(j["found"], menu.session.RouteFound);
    EXPECT_EQ(j["step_count"], menu.session.ShownRoute.size());
    ASSERT_EQ(j["step_count"], j["steps"].size());
    for (const Json& step : j["steps"]) {
      const int level = step["level"];
      const RouteStep& menu_step =
          menu.session.ShownRoute.at(static_cast<size_t>(level) - 1);
      EXPECT_EQ(menu_step.first, step["first"]["code"]);
      EXPECT_EQ(menu_step.product, step["product"]["code"]);
      EXPECT_EQ(menu_step.pair, step["pair"]);
      // The screen's step line: the level, the names as the screen shows
      // them up to the mark, then the start of the same description.
      const KnowledgeBase& kb = menu.session.kb;
      const std::string names = NumberForm(level) +
                                ListedName(kb, step["first"]["code"]) + "+" +
                                ListedName(kb, step["second"]["code"]) + "->" +
                                ListedName(kb, step["product"]["code"]);
      const std::string line =
          Shown(Cut(names, 34) + std::string(kColumnMark) +
                step["description"].get<std::string>().substr(0, 43));
      bool shown = false;
      for (int r = 1; r <= 25; ++r) shown = shown || menu.Row(r) == line;
      EXPECT_TRUE(shown) << line << "\n" << menu.session.io.screen().Dump();
    }
  }
}

TEST(MenuAgreementTest, RoutesAreTheChainsOfKeyTInTheirOrder) {
  for (const RoutePair& pair : kPairs) {
    SCOPED_TRACE(std::string(pair.from) + " -> " + pair.to);
    std::unique_ptr<Menu> owner = MenuOn(BaseOf(pair));
    Menu& menu = *owner;
    menu.Choose(pair.from, pair.to);
    menu.console.chains.clear();
    for (int i = 0; i < 400; ++i) menu.console.Type(" ");
    try {
      ListRoutes(menu.session);
    } catch (const ScriptEnd&) {
      // The keys ran out before the levels did: the chains so far count.
    }
    // Beyond 333 chains key T shows one more, unnumbered.
    if (menu.console.chains.size() > 333) menu.console.chains.resize(333);

    const cli_testing::Run run =
        RunProgram({"routes", pair.from, pair.to, "--depth", "9", "--json",
                    "--base", BaseOf(pair)});
    const Json j = JsonOf(run);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(run.status, menu.console.chains.empty() ? 1 : 0);
    ASSERT_EQ(j["chain_count"], menu.console.chains.size());
    ASSERT_EQ(j["chains"].size(), menu.console.chains.size());
    for (size_t c = 0; c < menu.console.chains.size(); ++c) {
      const Json& chain = j["chains"][c];
      const auto& rows = menu.console.chains[c];
      EXPECT_EQ(chain["number"], c + 1);
      ASSERT_EQ(chain["levels"], rows.size());
      for (const Json& step : chain["steps"]) {
        const RouteStep& shown =
            rows.at(static_cast<size_t>(step["level"]) - 1);
        EXPECT_EQ(shown.first, step["first"]["code"]) << "chain " << c + 1;
        EXPECT_EQ(shown.product, step["product"]["code"]) << "chain " << c + 1;
        EXPECT_EQ(shown.pair, step["pair"]) << "chain " << c + 1;
      }
    }
  }
}

struct MethodsCase {
  const char* base;
  std::vector<std::string> args;  // after "methods"
  char key;                       // 'P', 'M' or 'R'
  const char* s1;
  const char* p;
  const char* s2;
};

TEST(MenuAgreementTest, MethodsAreWhatKeysPMAndRList) {
  const MethodsCase cases[] = {
      {"data",
       {"--product", "kwas salicylowy"},
       'P',
       "",
       "kwas salicylowy",
       ""},
      {"data", {"--product", "fenol"}, 'P', "", "fenol", ""},
      {"data",
       {"--substrate", "kwas salicylowy"},
       'M',
       "kwas salicylowy",
       "",
       ""},
      {"data",
       {"--pair", "fenol", "dwutlenek wegla"},
       'R',
       "fenol",
       "",
       "dwutlenek wegla"},
      {"yeast", {"--product", "L-lysine"}, 'P', "", "L-lysine", ""},
      {"yeast",
       {"--substrate", "L-saccharopine"},
       'M',
       "L-saccharopine",
       "",
       ""},
      {"yeast",
       {"--pair", "L-glutamate", "2-oxoadipic acid"},
       'R',
       "L-glutamate",
       "",
       "2-oxoadipic acid"},
  };
  for (const MethodsCase& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.at(1));
    const std::filesystem::path base = std::string(c.base) == "yeast"
                                           ? cli_testing::YeastBase()
                                           : cli_testing::BundledBase();
    std::unique_ptr<Menu> owner = MenuOn(base);
    Menu& menu = *owner;
    menu.Choose(c.s1, c.p, c.s2);
    for (int i = 0; i < 10; ++i) menu.console.Type(" ");
    if (c.key == 'P') ShowProductMethods(menu.session);
    if (c.key == 'M') ShowSubstrateMethods(menu.session);
    if (c.key == 'R') ShowPairMethods(menu.session);

    std::vector<std::string> args = {"methods"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--json", "--base", base.string()});
    const cli_testing::Run run = RunProgram(args);
    const Json j = JsonOf(run);
    ASSERT_TRUE(j.is_object());
    ASSERT_GT(j["method_count"], 0);
    ASSERT_LT(j["method_count"], 11) << "the listing must fit on one page";
    ASSERT_EQ(j["method_count"], j["methods"].size());
    const KnowledgeBase& kb = menu.session.kb;
    int row = 2;
    for (const Json& m : j["methods"]) {
      const int first = m["first"]["code"];
      const int second = m["second"]["code"];
      const std::string product = m["product"]["name"];
      const std::string text = m["description"];
      if (c.key == 'P') {
        EXPECT_EQ(
            menu.Row(row++),
            Shown(
                Cut(ListedName(kb, first) + "+" + ListedName(kb, second), 24) +
                std::string(kColumnMark) + text.substr(0, 53)));
      } else if (c.key == 'M') {  // ListingSwitch T: two-line blocks
        EXPECT_EQ(menu.Row(row++).substr(39),
                  Shown("->  " + UpperAscii(product)));
        EXPECT_EQ(menu.Row(row++), Shown(text.substr(0, 80)));
      } else {
        EXPECT_EQ(menu.Row(row++),
                  Shown(std::string(c.s1) + "+" + c.s2 + "->" + product));
        for (size_t at = 0; at == 0 || at < text.size(); at += 80) {
          EXPECT_EQ(menu.Row(row++), Shown(text.substr(at, 80)));
        }
      }
    }
  }
}

}  // namespace
}  // namespace kompendium
