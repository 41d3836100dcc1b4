/*
 * Works on UTF-8 text in two ways. Counting and cutting look only at the bytes, taking each byte
 * that is not of the form 10xxxxxx as the start of a character, while upper-casing and the Latin
 * forms decode code points and consult utf8proc. LatinForm joins the parts: its own table first,
 * then decomposition through Mapped, then the Greek names, then the table again for the base
 * letter. The cutting functions return views into the caller's text, which must outlive them.
 */
#include "platform/unicode_text.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <utility>

namespace kompendium {

namespace {

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// utf8proc_map with `options`; the text unchanged when utf8proc refuses it
// (it never does for the valid UTF-8 this program holds).
std::string Mapped(std::string_view text, int options) {
  utf8proc_uint8_t* out = nullptr;
  const utf8proc_ssize_t n =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                   static_cast<utf8proc_ssize_t>(text.size()), &out,
                   static_cast<utf8proc_option_t>(options));
  // utf8proc allocates the result with malloc, so it is released with free; taking ownership
  // before the error test covers both returns, as free accepts null.
  std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(out,
                                                                &std::free);
  if (n < 0) return std::string(text);
  return std::string(reinterpret_cast<const char*>(out),
                     static_cast<size_t>(n));
}

// Letters whose plain Latin form is no decomposition of theirs.
constexpr std::array<std::pair<char32_t, const char*>, 22> kPlainLetters = {{
    {0x00C6, "AE"}, {0x00D0, "D"},     {0x00D8, "O"}, {0x00DE, "TH"},
    {0x00DF, "ss"}, {0x00E6, "ae"},    {0x00F0, "d"}, {0x00F8, "o"},
    {0x00FE, "th"}, {0x0110, "D"},     {0x0111, "d"}, {0x0126, "H"},
    {0x0127, "h"},  {0x0131, "i"},     {0x0141, "L"}, {0x0142, "l"},
    {0x0152, "OE"}, {0x0153, "oe"},    {0x0166, "T"}, {0x0167, "t"},
    {0x00B5, "mu"}, {0x03C2, "sigma"},
}};

// The Latin names of the Greek small letters alpha (U+03B1) to omega
// (U+03C9); final sigma (U+03C2) is in kPlainLetters. Capitals take the name
// with its first letter upper-cased.
constexpr std::array<const char*, 25> kGreekNames = {
    "alpha",   "beta", "gamma", "delta",  "epsilon", "zeta", "eta",
    "theta",   "iota", "kappa", "lambda", "mu",      "nu",   "xi",
    "omicron", "pi",   "rho",   "",       "sigma",   "tau",  "upsilon",
    "phi",     "chi",  "psi",   "omega",
};

std::string GreekName(char32_t ch) {
  const bool capital = ch >= 0x0391 && ch <= 0x03A9;
  // Capitals lie 0x20 below their small letters: U+0394 becomes U+03B4, index 3, "delta", and then
  // "Delta".
  const char32_t small = capital ? ch + 0x20 : ch;
  if (small < 0x03B1 || small > 0x03C9) return {};
  std::string name = kGreekNames[small - 0x03B1];
  // The empty entry at final sigma's place keeps the later indexes aligned, so a name may be empty
  // here.
  if (capital && !name.empty()) name[0] = static_cast<char>(name[0] - 32);
  return name;
}

}  // namespace

void AppendChar(std::string& out, char32_t ch) {
  // Four bytes hold the longest UTF-8 form; a value above U+10FFFF encodes to length 0 and appends
  // nothing.
  utf8proc_uint8_t buffer[4];
  const utf8proc_ssize_t n =
      utf8proc_encode_char(static_cast<utf8proc_int32_t>(ch), buffer);
  out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
}

size_t CharCount(std::string_view text) {
  size_t count = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::string_view FirstChars(std::string_view text, size_t count) {
  size_t pos = 0;
  while (pos < text.size()) {
    if ((static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
      // Stops only at the start of the next character, so the last one keeps its continuation
      // bytes: one character of "żół" gives 2 bytes.
      if (count == 0) break;
      --count;
    }
    ++pos;
  }
  return text.substr(0, pos);
}

std::string_view WithoutLastChar(std::string_view text) {
  size_t end = text.size();
  while (end > 0) {
    --end;
    // Steps back over continuation bytes to the lead byte and drops that too; empty text stays
    // empty.
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) break;
  }
  return text.substr(0, end);
}

std::string ComposeText(std::string_view text) {
  // ASCII text is already in composed form, so the mapping can be skipped.
  if (IsAscii(text)) return std::string(text);
  return Mapped(text, UTF8PROC_STABLE | UTF8PROC_COMPOSE);
}

char32_t UpperChar(char32_t ch) {
  if (ch < 0x80) {
    return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch;
  }
  return static_cast<char32_t>(
      utf8proc_toupper(static_cast<utf8proc_int32_t>(ch)));
}

std::string UpperText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Goes through code points, so invalid bytes come out as U+FFFD and the byte length may change.
  ForEachCodePoint(text, [&](char32_t ch) { AppendChar(out, UpperChar(ch)); });
  return out;
}

// Marks count along with letters, so a letter stored as base and combining mark passes in both
// parts; digits and punctuation do not.
bool IsLetterOrMark(char32_t ch) {
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(ch))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
      return true;
    default:
      return false;
  }
}

bool IsAssigned(char32_t ch) {
  return utf8proc_category(static_cast<utf8proc_int32_t>(ch)) !=
         UTF8PROC_CATEGORY_CN;
}

int CharWidth(char32_t ch) {
  // Covers both control ranges, 0x00 to 0x1F and 0x7F to 0x9F, before utf8proc is asked.
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return 0;
  return utf8proc_charwidth(static_cast<utf8proc_int32_t>(ch));
}

std::string LatinForm(char32_t ch) {
  if (ch < 0x80) return std::string(1, static_cast<char>(ch));
  // Looked up before decomposing, because these letters have no decomposition that leads to their
  // plain form.
  for (const auto& [letter, plain] : kPlainLetters) {
    if (letter == ch) return plain;
  }
  std::string one;
  AppendChar(one, ch);
  // Decomposed without marks: the base letter, a Greek letter with tonos to
  // the plain Greek letter.
  const std::string base =
      Mapped(one, UTF8PROC_STABLE | UTF8PROC_DECOMPOSE | UTF8PROC_STRIPMARK);
  char32_t first = 0xFFFD;
  ForEachCodePoint(base, [&](char32_t c) {
    // U+FFFD marks "nothing seen yet", so only the first code point is kept.
    if (first == 0xFFFD) first = c;
  });
  // The one-byte test accepts a single ASCII letter, as "ą" gives "a"; a longer result goes on to
  // the lookups below.
  if (base.size() == 1 && first < 0x80) return base;
  if (std::string name = GreekName(first); !name.empty()) return name;
  // A marked letter can reduce to one in the table: U+01FE loses its acute, leaving U+00D8, which
  // gives "O". If nothing was stripped, the first lookup has already failed.
  if (first != ch) {
    for (const auto& [letter, plain] : kPlainLetters) {
      if (letter == first) return plain;
    }
  }
  return {};
}

}  // namespace kompendium
