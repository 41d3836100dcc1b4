// Text helpers of the console's conventions, without a screen.
#ifndef KOMPENDIUM_PLATFORM_TEXT_FORMAT_H_
#define KOMPENDIUM_PLATFORM_TEXT_FORMAT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace kompendium {

// The number form of the console: " 12 ", "-5 ".
std::string NumberForm(long value);
// Upper-casing for display and key tests: only a to z change.
std::string UpperAscii(std::string_view text);
// The text cut to `width` characters or filled with blanks to it.
std::string PadTo(std::string_view text, size_t width);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_TEXT_FORMAT_H_
