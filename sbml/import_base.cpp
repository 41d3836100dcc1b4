/*
 * Turns a metabolic model into the substances, methods and report of a reaction base. ImportModel
 * groups species into substances, then derives raw methods from the allowed directions of each
 * reaction that no rule drops, using Closeness to choose the substrates. After that it fixes the
 * names, merges equal methods, counts the fullest cell, sorts the lists and asks ComputeLimits
 * whether the result fits. The stages share one vector of substances and refer to it by index.
 * Their order matters: names depend on which reactions were kept, and the limits on the merged
 * methods.
 */
#include "sbml/import_base.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "kb/configuration.h"
#include "platform/unicode_text.h"
#include "sbml/formula.h"
#include "sbml/item_text.h"
#include "sbml/substance_naming.h"

namespace kompendium::sbml {
namespace {

// A substance of the base being built: one or more species.
struct Substance {
  std::string key;
  std::string name;
  std::optional<int> currency_rank;
  std::vector<size_t> species;  // indices into Model::species
  std::map<std::string, int> elements;
  std::set<std::string> annotations;
  std::string formula;
  std::optional<int> charge;
  // Set by kept reactions alone; an unused substance gets no final name and enters neither list.
  bool used = false;
};

// A method before the names are given: substance indices, -1 for "brak".
struct RawMethod {
  // Indices into the substances of ImportModel. That vector is complete before the first method is
  // made and is not reordered later, so they stay valid.
  int s1, p, s2;
  std::string description;
};

bool StartsWithFolded(const std::string& folded, const char* prefix) {
  return folded.rfind(prefix, 0) == 0;
}

// The first rule that matches wins, so the order counts: an id that begins with ex_ and contains
// biomass is an exchange. The R_ prefix goes first, so R_EX_glc is tested as ex_glc.
std::optional<DropRule> RuleByIdOrSbo(const Reaction& r) {
  std::string id = r.id;
  if (id.rfind("R_", 0) == 0) id = id.substr(2);
  const std::string folded = FoldAscii(id);
  if (r.sbo == 627 || StartsWithFolded(folded, "ex_")) {
    return DropRule::kExchange;
  }
  if (r.sbo == 628 || StartsWithFolded(folded, "dm_")) {
    return DropRule::kDemand;
  }
  if (r.sbo == 632 || StartsWithFolded(folded, "sk_") ||
      StartsWithFolded(folded, "sink_")) {
    return DropRule::kSink;
  }
  if (r.sbo == 629 || folded.find("biomass") != std::string::npos ||
      FoldAscii(r.name).find("biomass") != std::string::npos) {
    return DropRule::kBiomass;
  }
  if (r.sbo == 630 || r.sbo == 631) return DropRule::kPseudo;
  return std::nullopt;
}

// Cuts `text` to at most `length` bytes, marking the cut with "..", without
// splitting a UTF-8 sequence.
std::string Cut(const std::string& text, size_t length) {
  if (text.size() <= length) return text;
  size_t end = length >= 2 ? length - 2 : 0;
  // A continuation byte here means the cut falls inside a character, so it moves back to that
  // character's first byte. With length 6, the seven bytes of abcéde (é takes two) start at end 4,
  // inside é, and give "abc..".
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  return text.substr(0, end) + "..";
}

std::string Description(const Reaction& r, bool backward, int length) {
  std::string text = r.id;
  if (backward) text += " (odwrotnie)";
  if (!r.name.empty()) text += "; " + r.name;
  if (!r.ec_numbers.empty()) {
    text += "; EC ";
    for (size_t i = 0; i < r.ec_numbers.size(); ++i) {
      text += (i ? ", " : "") + r.ec_numbers[i];
    }
  }
  if (!r.gene_rule.empty()) text += "; geny: " + r.gene_rule;
  for (const std::string& g : r.groups) text += "; [" + g + "]";
  return Cut(ItemSafe(text), static_cast<size_t>(std::max(length, 8)));
}

// How much a reactant shares with a product; larger is closer.
std::tuple<int, int, int, int> Closeness(const Substance& reactant,
                                         const Substance& product) {
  int shared_annotation = 0;
  for (const std::string& a : reactant.annotations) {
    if (product.annotations.count(a)) {
      shared_annotation = 1;
      break;
    }
  }
  auto count = [](const Substance& s, const std::string& e) {
    auto it = s.elements.find(e);
    return it == s.elements.end() ? 0 : it->second;
  };
  const int cr = count(reactant, "C");
  const int cp = count(product, "C");
  int other = 0;
  for (const auto& [element, n] : reactant.elements) {
    if (element == "C" || element == "H") continue;
    other += std::min(n, count(product, element));
  }
  // Tuples compare from the left, so a shared annotation outweighs carbon, and other atoms decide
  // only when carbon ties. For a product with 3 carbons and no shared annotation, a reactant with
  // 3 gives (0, 3, 0, ...) and beats one with 6, which gives (0, 3, -3, ...).
  return {shared_annotation, std::min(cr, cp), -std::abs(cr - cp), other};
}

}  // namespace

// Indexed by the enum's value, so the entries must keep the order of DropRule, here and in
// DropRuleWords.
const char* DropRuleKey(DropRule rule) {
  static constexpr const char* kKeys[] = {
      "exchange", "demand",    "sink",           "biomass",
      "pseudo",   "transport", "auxiliary_only", "no_new_product"};
  return kKeys[static_cast<int>(rule)];
}

const char* DropRuleWords(DropRule rule) {
  static constexpr const char* kWords[] = {
      "wymiana",
      "zapotrzebowanie",
      "ujscie",
      "biomasa",
      "pseudoreakcja",
      "transport",
      "tylko substancje pomocnicze na jednej stronie",
      "bez nowego produktu glownego"};
  return kWords[static_cast<int>(rule)];
}

std::variant<BaseLimits, std::string> ComputeLimits(int main, int aux,
                                                    int methods,
                                                    int largest_cell) {
  struct Item {
    int value;
    int largest;
    const char* what;
  };
  const Item items[] = {
      {main, kLargestMaxMain, " substancji glownych"},
      {aux, kLargestMaxAux, " pomocniczych"},
      {methods, kLargestMaxDescriptions, " metod"},
      {largest_cell, kLargestMethodsPerCell, " metod w jednej komorce"},
  };
  std::string beyond;
  for (const Item& item : items) {
    if (item.value <= item.largest) continue;
    if (!beyond.empty()) beyond += ", ";
    beyond += std::to_string(item.value) + item.what + " (najwyzej " +
              std::to_string(item.largest) + ")";
  }
  if (!beyond.empty()) return beyond;
  // In 64 bits: the room above a value near its bound passes 32 bits.
  auto room = [](int value, int64_t extra, int64_t step, int largest) {
    // Rounds up to a multiple of step, then caps at the largest value allowed. For 450 main
    // substances extra is 112, so 562 becomes 600 unless the cap is lower.
    const int64_t wanted = (value + extra + step - 1) / step * step;
    return static_cast<int>(std::min<int64_t>(largest, wanted));
  };
  BaseLimits limits;
  limits.max_main = room(main, std::max(100, main / 4), 100, kLargestMaxMain);
  limits.max_aux = room(aux, std::max(50, aux / 4), 50, kLargestMaxAux);
  limits.max_descriptions =
      room(methods, std::max(1000, methods / 2), 1000, kLargestMaxDescriptions);
  // The value passed is 0 because the room is twice the fullest cell, at least 20: 12 methods give
  // 24, rounded up to 30.
  limits.methods_per_cell =
      room(0, std::max<int64_t>(20, 2 * int64_t{largest_cell}), 10,
           kLargestMethodsPerCell);
  return limits;
}

std::variant<ImportedBase, ImportError> ImportModel(
    const Model& model, const CurrencyList& currency,
    const ImportOptions& options) {
  if (model.reactions.empty()) {
    return ImportError{"Model *" + model.id + "* nie zawiera reakcji."};
  }
  ImportedBase base;
  ImportReport& report = base.report;
  report.model_id = model.id;
  report.reactions_read = static_cast<int>(model.reactions.size());
  report.sbml_errors = model.errors;

  // Species to substances.
  std::vector<Substance> substances;
  std::unordered_map<std::string, int> substance_of_key;
  std::unordered_map<std::string, int> substance_of_species;
  std::vector<CleanName> clean(model.species.size());
  for (size_t i = 0; i < model.species.size(); ++i) {
    const Species& sp = model.species[i];
    // A boundary species gets no substance, so side() later leaves it out; a reaction with nothing
    // else on one side then counts as an exchange, unless its id, name or SBO term already named a
    // rule.
    if (sp.boundary) {
      report.skipped.push_back(
          {"species", sp.id, "warunek brzegowy (poza siecia)"});
      continue;
    }
    clean[i] = CleanSpeciesName(sp);
    const std::string base_id = BaseId(sp);
    const std::string key = options.keep_compartments ? sp.id : base_id;
    auto [it, added] =
        substance_of_key.try_emplace(key, static_cast<int>(substances.size()));
    if (added) {
      Substance s;
      s.key = key;
      s.name = clean[i].name;
      if (options.keep_compartments && !sp.compartment.empty()) {
        s.name += " [" + sp.compartment + "]";
      }
      // Ranked by the base id and the name without its compartment, so a currency stays auxiliary
      // when compartments are kept.
      s.currency_rank = currency.Rank(base_id, clean[i].name);
      substances.push_back(std::move(s));
    }
    // Taken only after push_back, which may move the vector. The first species gives name and
    // rank; later ones add annotations and fill in a missing formula or charge.
    Substance& s = substances[it->second];
    s.species.push_back(i);
    const std::string formula =
        sp.formula.empty() ? clean[i].formula_from_name : sp.formula;
    if (s.formula.empty() && !formula.empty()) {
      s.formula = formula;
      s.elements = ParseFormula(formula);
    }
    if (!s.charge) s.charge = sp.charge;
    s.annotations.insert(sp.annotations.begin(), sp.annotations.end());
    substance_of_species.emplace(sp.id, it->second);
  }

  // Reactions to methods.
  std::vector<RawMethod> raw;
  auto side = [&](const std::vector<SpeciesReference>& refs) {
    std::vector<int> out;
    for (const SpeciesReference& ref : refs) {
      auto it = substance_of_species.find(ref.species);
      // Species without a substance are passed over and repeats count once, so a substance taken
      // from two merged compartments appears a single time, in its first place.
      if (it == substance_of_species.end()) continue;
      if (std::find(out.begin(), out.end(), it->second) == out.end()) {
        out.push_back(it->second);
      }
    }
    return out;
  };
  auto is_aux = [&](int s) { return substances[s].currency_rank.has_value(); };
  for (const Reaction& r : model.reactions) {
    const std::vector<int> left = side(r.reactants);
    const std::vector<int> right = side(r.products);
    std::optional<DropRule> rule = RuleByIdOrSbo(r);
    if (!rule && (left.empty() || right.empty())) rule = DropRule::kExchange;
    std::vector<RawMethod> made;
    if (!rule) {
      auto direction = [&](const std::vector<int>& from,
                           const std::vector<int>& to, bool backward) {
        std::vector<int> main_from, aux_from;
        for (int s : from) (is_aux(s) ? aux_from : main_from).push_back(s);
        // The lowest rank comes to the front, where the choice of s2 below finds it; equal ranks
        // keep the reaction's order.
        std::stable_sort(aux_from.begin(), aux_from.end(), [&](int a, int b) {
          return *substances[a].currency_rank < *substances[b].currency_rank;
        });
        const std::string description =
            Description(r, backward, options.description_length);
        for (int p : to) {
          // Auxiliary products get no method, and auxiliary reactants alone give none. This test
          // also guards main_from[0] below.
          if (is_aux(p) || main_from.empty()) continue;
          // A product that is also a reactant is not new, as when a substance only moves between
          // merged compartments.
          if (std::find(from.begin(), from.end(), p) != from.end()) continue;
          // The two reactants nearest to the product, ties in the
          // reaction's order (the first two of a stable sort by closeness),
          // in one pass: a reaction of thousands of reactants and products
          // is sorted for no product.
          size_t best = 0;
          std::optional<size_t> second;
          auto best_key = Closeness(substances[main_from[0]], substances[p]);
          decltype(best_key) second_key{};
          for (size_t i = 1; i < main_from.size(); ++i) {
            const auto key = Closeness(substances[main_from[i]], substances[p]);
            // Strict comparison leaves ties to the earlier reactant. Keys ranking 5, 9, 7 go: best
            // 5; then best 9, second 5; then second 7.
            if (key > best_key) {
              second = best;
              second_key = best_key;
              best = i;
              best_key = key;
            } else if (!second || key > second_key) {
              second = i;
              second_key = key;
            }
          }
          int s2 = -1;
          // Another main reactant comes before any auxiliary, which is used only when there is a
          // single main one; -1 remains when neither exists.
          if (second) {
            s2 = main_from[*second];
          } else if (!aux_from.empty()) {
            s2 = aux_from.front();
          }
          made.push_back({main_from[best], p, s2, description});
        }
      };
      if (r.forward_allowed) direction(left, right, false);
      if (r.reversible) direction(right, left, true);
      if (made.empty()) {
        auto has_main = [&](const std::vector<int>& v) {
          return std::any_of(v.begin(), v.end(),
                             [&](int s) { return !is_aux(s); });
        };
        auto mains = [&](const std::vector<int>& v) {
          std::set<int> out;
          for (int s : v) {
            if (!is_aux(s)) out.insert(s);
          }
          return out;
        };
        const bool same_all = std::set<int>(left.begin(), left.end()) ==
                              std::set<int>(right.begin(), right.end());
        // Equal main sides count as transport even if auxiliaries differ: with ATP, ADP and
        // phosphate listed as currency, glucose + ATP -> glucose + ADP + phosphate falls here. An
        // irreversible A + B -> A has unequal main sides and ends as no new product.
        if (same_all || (mains(left) == mains(right) && !mains(left).empty())) {
          rule = DropRule::kTransport;
        } else if (!has_main(left) || !has_main(right)) {
          rule = DropRule::kAuxiliaryOnly;
        } else {
          rule = DropRule::kNoNewProduct;
        }
      }
    }
    if (rule) {
      ++report.dropped[static_cast<int>(*rule)];
      report.skipped.push_back({"reaction", r.id, DropRuleWords(*rule)});
      continue;
    }
    ++report.reactions_kept;
    // Both sides are marked whole, so a third reactant that no method names still enters the
    // lists.
    for (int s : left) substances[s].used = true;
    for (int s : right) substances[s].used = true;
    for (RawMethod& m : made) raw.push_back(std::move(m));
  }
  if (raw.empty()) {
    return ImportError{"Zadna reakcja modelu *" + model.id +
                       "* nie daje metody (wszystkie pominiete)."};
  }
  report.methods_before_merge = static_cast<int>(raw.size());

  // Names, unique over both lists, in the order of the model's species.
  std::unordered_set<std::string> taken = {
      "koniecsurowcowglownych", "koniecpomocniczych", kNoSecondSubstrate};
  // The names already in taken cannot go to a substance; one so called gets its key added. Unused
  // substances are passed over and reserve no name.
  for (Substance& s : substances) {
    if (!s.used) continue;
    // As the loader will read it: composed (NFC), without the blanks at
    // either end that a line of the substance list loses; a name left empty
    // is its species' id.
    std::string own = ComposeText(s.name);
    // On a text of blanks alone the first erase removes everything, and the second, with npos + 1
    // wrapping to 0, works on an empty string.
    own.erase(0, own.find_first_not_of(' '));
    own.erase(own.find_last_not_of(' ') + 1);
    if (own.empty() && !s.species.empty()) own = model.species[s.species[0]].id;
    std::string name = own;
    // A second Glucose with key glc becomes Glucose (glc), and if that too is taken, Glucose (glc
    // 2).
    if (taken.count(name)) name = own + " (" + s.key + ")";
    for (int n = 2; taken.count(name); ++n) {
      name = own + " (" + s.key + " " + std::to_string(n) + ")";
    }
    taken.insert(name);
    s.name = name;
  }
  for (size_t i = 0; i < model.species.size(); ++i) {
    const Species& sp = model.species[i];
    auto it = substance_of_species.find(sp.id);
    if (it != substance_of_species.end() && !substances[it->second].used) {
      report.skipped.push_back(
          {"species", sp.id, "tylko w pominietych reakcjach lub w zadnej"});
    }
  }

  // Merging of equal (S1, P, S2).
  std::map<std::tuple<int, int, int>, size_t> merged;
  std::vector<RawMethod> methods;
  for (RawMethod& m : raw) {
    // The index offered is where the method would land if new. A repeat only adds its description
    // to the first one, so methods keep the order in which they first appeared.
    auto [it, added] = merged.try_emplace({m.s1, m.p, m.s2}, methods.size());
    if (added) {
      methods.push_back(std::move(m));
    } else {
      std::string& d = methods[it->second].description;
      d = Cut(d + " | " + m.description, kJoinedDescriptionLength);
    }
  }

  // The fullest cell after the exchange of main second substrates.
  std::map<std::pair<int, int>, int> cells;
  for (const RawMethod& m : methods) {
    ++cells[{m.s1, m.p}];
    // A main second substrate can also serve as the first, so the method counts in both cells: A +
    // B -> P adds one to (A, P) and one to (B, P). An auxiliary one adds nothing.
    if (m.s2 >= 0 && !is_aux(m.s2) && m.s2 != m.s1) ++cells[{m.s2, m.p}];
  }
  for (const auto& [cell, n] : cells) {
    if (n > report.largest_cell_methods) {
      report.largest_cell_methods = n;
      report.largest_cell_s1 = substances[cell.first].name;
      report.largest_cell_p = substances[cell.second].name;
    }
  }

  // The lists: main substances, then auxiliary ones and "brak" when used.
  bool placeholder_used = false;
  for (const RawMethod& m : methods) placeholder_used |= m.s2 < 0;
  auto note = [&](const Substance& s) {
    SubstanceNote n;
    n.name = s.name;
    n.auxiliary = s.currency_rank.has_value();
    for (size_t i : s.species) n.species_ids.push_back(model.species[i].id);
    n.formula = s.formula;
    n.charge = s.charge;
    return n;
  };
  // Each list by name, so that the chooser's jump to a letter walks it in
  // order; the placeholder ends the auxiliary list.
  auto sorted = [&](bool auxiliary) {
    std::vector<const Substance*> list;
    for (const Substance& s : substances) {
      if (s.used && s.currency_rank.has_value() == auxiliary) {
        list.push_back(&s);
      }
    }
    std::sort(
        list.begin(), list.end(), [](const Substance* a, const Substance* b) {
          const std::string fa = FoldAscii(a->name), fb = FoldAscii(b->name);
          return fa != fb ? fa < fb : a->name < b->name;
        });
    for (const Substance* s : list) base.substances.push_back(note(*s));
  };
  // Main substances go in first because their count is read off the list's size at once; the
  // auxiliary count is the rest, placeholder included.
  sorted(false);
  report.main_substances = static_cast<int>(base.substances.size());
  sorted(true);
  if (placeholder_used) {
    SubstanceNote n;
    n.name = kNoSecondSubstrate;
    n.auxiliary = true;
    base.substances.push_back(n);
  }
  report.aux_substances =
      static_cast<int>(base.substances.size()) - report.main_substances;

  for (const RawMethod& m : methods) {
    base.methods.push_back(
        {substances[m.s1].name, substances[m.p].name,
         m.s2 < 0 ? kNoSecondSubstrate : substances[m.s2].name, m.description});
  }
  report.methods_written = static_cast<int>(base.methods.size());

  // Checked last, since the counts are final only after merging and after the placeholder has
  // joined the auxiliary list.
  auto limits =
      ComputeLimits(report.main_substances, report.aux_substances,
                    report.methods_written, report.largest_cell_methods);
  if (auto* beyond = std::get_if<std::string>(&limits)) {
    return ImportError{"Model *" + model.id +
                       "* nie miesci sie w formacie bazy: " + *beyond + "."};
  }
  report.limits = std::get<BaseLimits>(limits);
  return base;
}

}  // namespace kompendium::sbml
