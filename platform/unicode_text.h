// Text of the program's own form: UTF-8, composed (NFC). Counting, cutting
// and filling by characters, upper-casing and the plain Latin forms of
// letters (the find commands' folding is search_fold.h). The Unicode data
// (composition, case, categories, width) comes from utf8proc; only the Latin
// names of Greek letters and the plain forms of the few letters that have no
// decomposition (l with stroke and its kin) are this file's own.
#ifndef KOMPENDIUM_PLATFORM_UNICODE_TEXT_H_
#define KOMPENDIUM_PLATFORM_UNICODE_TEXT_H_

#include <utf8proc.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace kompendium {

// Calls `each(code_point)` for every character of `text`; a byte that is not
// part of valid UTF-8 gives U+FFFD.
template <typename Each>
void ForEachCodePoint(std::string_view text, Each&& each) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  size_t pos = 0;
  while (pos < text.size()) {
    const auto lead = bytes[pos];
    if (lead < 0x80) {
      each(static_cast<char32_t>(lead));
      ++pos;
      continue;
    }
    utf8proc_int32_t cp = 0;
    const utf8proc_ssize_t n = utf8proc_iterate(
        bytes + pos, static_cast<utf8proc_ssize_t>(text.size() - pos), &cp);
    if (n <= 0) {
      each(char32_t{0xFFFD});
      ++pos;
    } else {
      each(static_cast<char32_t>(cp));
      pos += static_cast<size_t>(n);
    }
  }
}

// The number of characters (code points) of `text`.
size_t CharCount(std::string_view text);
// The first `count` characters of `text` (all of it when it is shorter); a
// character is never cut.
std::string_view FirstChars(std::string_view text, size_t count);
// The text without its last character.
std::string_view WithoutLastChar(std::string_view text);

// Composed form (NFC): a letter typed or stored as a base letter with
// combining marks becomes the one character where Unicode has it.
std::string ComposeText(std::string_view text);

// Simple Unicode upper case of one character (z with dot above to its
// capital, alpha to Alpha); characters without one stay.
char32_t UpperChar(char32_t ch);
// Every character upper-cased with UpperChar.
std::string UpperText(std::string_view text);

bool IsLetterOrMark(char32_t ch);
// How many terminal columns the character takes: 1 for most, 0 for
// combining marks and controls, 2 for wide (East Asian) characters.
int CharWidth(char32_t ch);
// Whether Unicode assigns `ch` (its category is not "unassigned").
bool IsAssigned(char32_t ch);

// The plain Latin (ASCII) form of a character: its base letter without
// marks (a with ogonek to a), the plain form of a letter without a
// decomposition (l with stroke to l, sharp s to ss), the Latin name of a
// Greek letter (gamma, Delta); empty when there is none. ASCII stays.
std::string LatinForm(char32_t ch);

// Appends the UTF-8 form of `ch`.
void AppendChar(std::string& out, char32_t ch);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_UNICODE_TEXT_H_
