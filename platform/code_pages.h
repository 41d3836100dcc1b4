// The 8-bit code pages that the data files may be written in: code page 437
// (the old PCs' own), code page 852 (Latin-2) and Mazovia (code page 437
// with the Polish letters), each byte one character.
//
// Codes below 128 are ASCII in all three, and their control codes are
// returned as control characters (the item syntax needs tab, CR and LF as
// such); only the screen shows codes 1 to 31 and 127 as code page 437
// graphics (cp437.h).
#ifndef KOMPENDIUM_PLATFORM_CODE_PAGES_H_
#define KOMPENDIUM_PLATFORM_CODE_PAGES_H_

#include <cstdint>
#include <optional>

namespace kompendium {

enum class CodePage { kCp437, kCp852, kMazovia };

// The character of a code.
char32_t CodePageToUnicode(CodePage page, uint8_t code);
// The code of a character, or nullopt where the page has none. Exactly the
// inverse of CodePageToUnicode, so text read from a file is written back
// byte for byte.
std::optional<uint8_t> UnicodeToCodePage(CodePage page, char32_t ch);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_CODE_PAGES_H_
