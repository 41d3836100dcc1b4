// The form in which the find commands compare texts: letters without case
// and without diacritics, so that a name is found however it is typed
// ("zolc", "ŻÓŁĆ" and "żółć" all fold to "zolc"; "Άλφα" to "αλφα").
#ifndef KOMPENDIUM_PLATFORM_SEARCH_FOLD_H_
#define KOMPENDIUM_PLATFORM_SEARCH_FOLD_H_

#include <string>
#include <string_view>

namespace kompendium {

// `text` in UTF-8, or, when it is not valid UTF-8, in code page 437 (the
// bytes of an 8-bit base or of a key). The result is UTF-8: canonically
// decomposed, combining marks removed, case folded, and the letters that
// have no decomposition but read as a base letter with a stroke (ł, đ, ø,
// ħ) replaced by that letter. Pure ASCII is only lower-cased.
std::string SearchFold(std::string_view text);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_SEARCH_FOLD_H_
