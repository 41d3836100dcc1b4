// Text of the data files shown as UTF-8, and the folding by which typed text
// finds a name: case and diacritics do not matter, so "zolc" finds "Żółć".
#ifndef KOMPENDIUM_PLATFORM_TEXT_FOLD_H_
#define KOMPENDIUM_PLATFORM_TEXT_FOLD_H_

#include <string>
#include <string_view>

namespace kompendium {

// The data files hold bytes: a text that is valid UTF-8 is taken as UTF-8,
// any other as code page 437, the character set of the text screen. The
// result is always valid UTF-8.
std::string DataTextToUtf8(std::string_view bytes);

// The folded form of a text (decoded as DataTextToUtf8 does): case folded,
// diacritical marks removed after canonical decomposition, and the letters
// that carry their stroke inside (ł, đ, ø, ħ) taken as their base letters.
std::string FoldForFind(std::string_view text);

// True when `folded_needle` (a FoldForFind result) occurs in the folded
// `text`.
bool FoldedContains(std::string_view text, std::string_view folded_needle);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_TEXT_FOLD_H_
