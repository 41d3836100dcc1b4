// Element counts of a chemical formula, for telling which reactant a
// product was made from.
#ifndef KOMPENDIUM_SBML_FORMULA_H_
#define KOMPENDIUM_SBML_FORMULA_H_

#include <map>
#include <string>

namespace kompendium::sbml {

// The count of every element symbol (a capital letter and its small
// letters) in `formula`; a symbol without a number counts 1, a symbol that
// comes back is added up. Anything else (parentheses, charges, blanks,
// generic groups written in small letters) is passed over, so "C6H12O6"
// gives C 6, H 12, O 6 and "(C5H8)n" gives C 5, H 8. The empty text gives
// no elements.
std::map<std::string, int> ParseFormula(const std::string& formula);

}  // namespace kompendium::sbml

#endif  // KOMPENDIUM_SBML_FORMULA_H_
