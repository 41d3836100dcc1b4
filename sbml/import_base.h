// The mapping of an SBML model onto a knowledge base: substances, methods,
// limits and the report of what was taken and what was left out. Pure: no
// files, no console.
//
// The rules, in the order they apply:
// - Species with boundaryCondition="true" stand outside the network and are
//   left out of every reaction.
// - Substances: one per species id, or, when compartments are merged (the
//   default), one per id without its compartment suffix (BaseId), named by
//   the cleaned name of its first species (CleanSpeciesName). Kept
//   compartments name a substance "name [compartment id]". A name already
//   taken, or equal to a list's end mark or to "brak", gets " (id)" added.
//   Currency metabolites (CurrencyList) are auxiliary substances, all others
//   main substances. Every substance of a kept reaction is listed; each list
//   is sorted by name without regard to case, and "brak", when a method
//   uses it, ends the auxiliary list.
// - Reactions dropped by rule, the first rule that matches (ids compared
//   with an "R_" prefix removed, without regard to case): exchange (SBO
//   0000627, an id beginning "EX_", or nothing on one side), demand (SBO
//   0000628, "DM_"), sink (SBO 0000632, "SK_" or "sink_"), biomass (SBO
//   0000629, "biomass" in the id or the name), pseudo-reaction (SBO 0000630
//   or 0000631). A reaction that then gives no method is dropped as
//   transport when both sides hold the same substances, or the same main
//   substances with currency beside them, as
//   auxiliary-only when one of its sides holds no main substance, and
//   otherwise for want of a new main product (every main product is also a
//   reactant).
// - Each direction a reaction may run (forwards unless its fbc upper bound
//   is at most 0; backwards when it is reversible) gives one method per main
//   product that is not also a reactant. S1 is the main reactant that shares
//   most with the product: first a shared "is" annotation, then more shared
//   carbon atoms, then a closer carbon count, then more shared atoms of other
//   elements except hydrogen, then the reactant's place in the reaction. S2
//   is the next main reactant in that order, else the auxiliary reactant
//   ranked first by the currency list, else the placeholder "brak".
// - The description: the reaction id, "(odwrotnie)" for the backward
//   direction, the name, "EC " and the EC numbers, "geny: " and the gene
//   rule, and the reaction's groups in brackets, joined by "; " and cut at
//   `description_length` characters (".." marks a cut).
// - Methods with the same S1, P and S2 are one method whose description
//   joins theirs with " | ", cut at kJoinedDescriptionLength characters.
// - Limits: room is left above what the data take (see ComputeLimits).
#ifndef KOMPENDIUM_SBML_IMPORT_BASE_H_
#define KOMPENDIUM_SBML_IMPORT_BASE_H_

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sbml/currency_list.h"
#include "sbml/sbml_model.h"

namespace kompendium::sbml {

inline constexpr char kNoSecondSubstrate[] = "brak";
inline constexpr int kDefaultDescriptionLength = 200;
inline constexpr int kJoinedDescriptionLength = 1000;

struct ImportOptions {
  bool keep_compartments = false;
  int description_length = kDefaultDescriptionLength;
};

// Why a reaction was dropped; the order of the report.
enum class DropRule {
  kExchange,
  kDemand,
  kSink,
  kBiomass,
  kPseudo,
  kTransport,
  kAuxiliaryOnly,
  kNoNewProduct,
};
inline constexpr int kDropRuleCount = 8;
// The rule's key in the JSON report ("exchange", ...) and its words in the
// text report ("wymiana", ...).
const char* DropRuleKey(DropRule rule);
const char* DropRuleWords(DropRule rule);

struct Method {
  std::string s1, p, s2, description;
};

// One substance of the list, with what the model said of it.
struct SubstanceNote {
  std::string name;
  bool auxiliary = false;
  std::vector<std::string> species_ids;
  std::string formula;
  std::optional<int> charge;
};

struct SkippedElement {
  std::string kind;  // "reaction" or "species"
  std::string id;
  std::string reason;  // in the program's words
};

// The limits written to CONFIG.SYN.
struct BaseLimits {
  int max_main = 0;
  int max_aux = 0;
  int max_descriptions = 0;
  int methods_per_cell = 0;
};

struct ImportReport {
  std::string model_id;
  int reactions_read = 0;
  int reactions_kept = 0;
  std::array<int, kDropRuleCount> dropped{};
  int methods_before_merge = 0;
  int methods_written = 0;
  int main_substances = 0;
  int aux_substances = 0;
  // The fullest cell (S1, P) once the loader has stored every method with a
  // main S2 a second time with its substrates exchanged.
  std::string largest_cell_s1, largest_cell_p;
  int largest_cell_methods = 0;
  BaseLimits limits;
  std::vector<std::string> sbml_errors;  // read past with the option
  std::vector<SkippedElement> skipped;
};

struct ImportedBase {
  std::vector<SubstanceNote> substances;  // main ones first, in list order
  std::vector<Method> methods;
  ImportReport report;
};

struct ImportError {
  std::string message;
};

std::variant<ImportedBase, ImportError> ImportModel(
    const Model& model, const CurrencyList& currency,
    const ImportOptions& options);

// The limits for a base of `main` main and `aux` auxiliary substances,
// `methods` methods and `largest_cell` methods in its fullest cell, with room
// to add: a quarter more substances (at least 100 main and 50 auxiliary
// ones), half as many methods again (at least 1000), twice the fullest cell
// (at least 20), each rounded up, within the largest values CONFIG.SYN takes
// (kLargestMaxMain and the others of kb/configuration.h). When the data alone
// pass one of those, the figures that do, each with its bound ("10 metod
// (najwyzej 9)", joined by ", "), in place of limits.
std::variant<BaseLimits, std::string> ComputeLimits(int main, int aux,
                                                    int methods,
                                                    int largest_cell);

}  // namespace kompendium::sbml

#endif  // KOMPENDIUM_SBML_IMPORT_BASE_H_
