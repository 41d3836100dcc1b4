// Small text helpers of the import.
#ifndef KOMPENDIUM_SBML_ITEM_TEXT_H_
#define KOMPENDIUM_SBML_ITEM_TEXT_H_

#include <string>

namespace kompendium::sbml {

// `text` made fit for an item of the data files, which can hold neither a
// double quote nor a line break: double quotes become apostrophes, line
// breaks and tabs blanks, runs of blanks one blank, and blanks at either
// end are dropped.
std::string ItemSafe(const std::string& text);

// The text without blanks, tabs and line ends at either end.
std::string Trim(const std::string& text);

// The text with the letters A to Z made small.
std::string FoldAscii(std::string text);

}  // namespace kompendium::sbml

#endif  // KOMPENDIUM_SBML_ITEM_TEXT_H_
