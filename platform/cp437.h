// Code page 437, the character set of the text screen, and its Unicode
// meanings, with the UTF-8 helpers the terminal back end needs.
//
// Every one of the 256 codes has a glyph: codes 1 to 31 and 127 show their
// graphic meanings (smileys, card suits, arrows, the house), not control
// functions. Code 0 shows as a blank.
#ifndef KOMPENDIUM_PLATFORM_CP437_H_
#define KOMPENDIUM_PLATFORM_CP437_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kompendium {

// The Unicode code point shown for a code page 437 code.
char32_t Cp437ToUnicode(uint8_t code);
// The code page 437 code of a code point, or nullopt where the code page has
// no such character. Printable ASCII maps to itself; the control characters
// U+0001 to U+001F and U+007F have no code (their codes show graphics).
std::optional<uint8_t> UnicodeToCp437(char32_t code_point);

// The character a terminal is sent for a screen cell holding `ch`: the
// code page 437 graphics for 0 to 31 and 127, every character of code page
// 437 as it is, "?" for a character that does not take exactly one column
// (a combining mark left alone, a wide character, a C1 control), or whose
// width terminals disagree on (an unassigned code point, a Hangul jamo
// vowel, a hexagram), so the grid keeps its columns; any other character as
// it is.
char32_t ShownCodePoint(char32_t ch);
// ShownCodePoint applied to every character of a UTF-8 text.
std::string ShownText(std::string_view text);

// Appends the UTF-8 form of `code_point` to `out`.
void AppendUtf8(std::string& out, char32_t code_point);
// The UTF-8 text that shows the code page 437 bytes of `text`.
std::string Cp437ToUtf8(std::string_view text);

// The text of a data file or a key in UTF-8: a text that is valid UTF-8 as
// it is, any other as code page 437 (the bytes of an 8-bit base). The result
// is always valid UTF-8.
std::string DataTextToUtf8(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);

// The result of decoding one UTF-8 sequence from the front of a byte text.
struct Utf8Step {
  enum class Status {
    kComplete,    // `code_point` holds the character, `length` bytes used
    kIncomplete,  // the bytes so far begin a valid sequence: wait for more
    kInvalid,     // not UTF-8: `length` bytes (at least 1) are to be dropped
  };
  Status status = Status::kInvalid;
  char32_t code_point = 0;
  size_t length = 0;
};
// Decodes the first character of `bytes` (which must not be empty).
Utf8Step DecodeUtf8(std::string_view bytes);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_CP437_H_
