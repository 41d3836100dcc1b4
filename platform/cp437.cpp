/*
 * Translates between code page 437, Unicode and UTF-8. One table of 256 glyphs gives the way from
 * code to character; a sorted list made from it, with a few look-alikes added, gives the way back.
 * On these rest the choice of what a screen cell sends to the terminal and the reading of data
 * text. DecodeUtf8 takes one sequence at a time and reports how many bytes to consume, and
 * IsValidUtf8 repeats it over a whole text to decide whether DataTextToUtf8 must fall back to the
 * code page.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/unicode_text.h"

namespace kompendium {

namespace {

// The glyph of every code, as the display's character generator draws it.
constexpr std::array<char16_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0-7
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 8-15
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 16-23
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 24-31
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 32-39
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 40-47
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 48-55
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 56-63
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 64-71
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 72-79
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 80-87
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 88-95
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 96-103
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 104-111
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 112-119
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 120-127
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128-135
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136-143
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144-151
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152-159
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160-167
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168-175
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176-183
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184-191
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192-199
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200-207
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208-215
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216-223
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224-231
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232-239
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240-247
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248-255
};

// Characters that look the same as a code's glyph and are typed in its place
// (Greek beta for the sharp s, micro sign and Greek mu, and so on).
constexpr std::array<std::pair<char16_t, uint8_t>, 6> kAliases = {{
    {0x03B2, 225},  // Greek small beta
    {0x00B5, 230},  // micro sign
    {0x2126, 234},  // ohm sign
    {0x2208, 238},  // element of
    {0x25B6, 16},   // black right-pointing triangle
    {0x25C0, 17},   // black left-pointing triangle
}};

}  // namespace

char32_t Cp437ToUnicode(uint8_t code) { return kGlyphs[code]; }

std::optional<uint8_t> UnicodeToCp437(char32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7F) {
    return static_cast<uint8_t>(code_point);
  }
  // The upper bound matters because the search below narrows to 16 bits: without it U+12591 would
  // be cut to U+2591 and be taken for the shade at code 176.
  if (code_point < 0x80 || code_point > 0xFFFF) return std::nullopt;
  // Code points of codes 1 to 31 and 127 to 255 and the aliases, sorted for
  // a binary search: the screen's renderers look up every cell they draw.
  static const std::vector<std::pair<char16_t, uint8_t>> kSorted = [] {
    std::vector<std::pair<char16_t, uint8_t>> sorted;
    // Code 0 is left out because its glyph is the same blank as code 32, and a blank has already
    // been answered with 32 above.
    for (int code = 1; code < 256; ++code) {
      if (code >= 0x20 && code < 0x7F) continue;
      sorted.emplace_back(kGlyphs[code], static_cast<uint8_t>(code));
    }
    // An alias may repeat a glyph of the table, as the micro sign does, provided that both name
    // the same code (here 230); otherwise the lower code would win.
    sorted.insert(sorted.end(), kAliases.begin(), kAliases.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }();
  const auto it = std::lower_bound(
      kSorted.begin(), kSorted.end(),
      std::pair<char16_t, uint8_t>(static_cast<char16_t>(code_point), 0));
  // Compared with the full code point; lower_bound may have stopped at a larger neighbour.
  if (it == kSorted.end() || it->first != code_point) return std::nullopt;
  return it->second;
}

namespace {

// Characters that utf8proc gives one column but that terminals draw
// otherwise, after the C library's tables: Hangul jamo vowels and finals
// (no column: they join the syllable before), the hexagrams and the
// circled numbers on black squares (two columns).
bool TerminalsWidthDiffers(char32_t ch) {
  return (ch >= 0x1160 && ch <= 0x11FF) || (ch >= 0xD7B0 && ch <= 0xD7FF) ||
         (ch >= 0x3248 && ch <= 0x324F) || (ch >= 0x4DC0 && ch <= 0x4DFF);
}

}  // namespace

char32_t ShownCodePoint(char32_t ch) {
  // Has to come before the lookup, since UnicodeToCp437 gives no code for control characters.
  if (ch < 0x20 || ch == 0x7F) return Cp437ToUnicode(static_cast<uint8_t>(ch));
  // Characters of the code page skip the width tests below, so their glyphs go out whatever width
  // CharWidth would report for them.
  if (ch < 0x7F || UnicodeToCp437(ch)) return ch;
  // An unassigned code point has no width a terminal agrees on either.
  return CharWidth(ch) == 1 && !TerminalsWidthDiffers(ch) && IsAssigned(ch)
             ? ch
             : U'?';
}

std::string ShownText(std::string_view text) {
  std::string out;
  // Only a first guess at the size: an ESC of one byte becomes an arrow of three.
  out.reserve(text.size());
  ForEachCodePoint(text,
                   [&](char32_t ch) { AppendUtf8(out, ShownCodePoint(ch)); });
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Surrogates and values above U+10FFFF have no UTF-8 form; the replacement character stands in,
  // so what is appended is well formed.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // U+0105 gives 0xC0 | 4 and 0x80 | 5, the bytes C4 85.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Control codes become graphics here as well: a line feed, byte 10, comes out as U+25D9.
  for (char c : text) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

Utf8Step DecodeUtf8(std::string_view bytes) {
  using Status = Utf8Step::Status;
  const auto lead = static_cast<uint8_t>(bytes[0]);
  if (lead < 0x80) return {Status::kComplete, lead, 1};
  size_t length = 0;
  char32_t cp = 0;
  char32_t min_cp = 0;
  // C0 and C1 are not accepted as lead bytes, as they could only spell characters below 0x80 that
  // fit in one byte. Likewise F5 and above would exceed U+10FFFF, and 80 to BF only continue a
  // sequence.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
    // The smallest character that needs this length; a smaller result is an overlong form, refused
    // after the loop.
    min_cp = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
    min_cp = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
    min_cp = 0x10000;
  } else {
    return {Status::kInvalid, 0, 1};
  }
  for (size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return {Status::kIncomplete, 0, 0};
    const auto b = static_cast<uint8_t>(bytes[i]);
    // Drops the bytes before the offending one but not that byte itself, since it may begin the
    // next character: after E2 followed by "(" one byte goes and "(" is read next.
    if ((b & 0xC0) != 0x80) return {Status::kInvalid, 0, i};
    // Each continuation byte adds six bits: C4 85 starts with 4 and becomes 4 * 64 + 5 = 0x105.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Catches what the lead byte alone does not show: E0 80 80 decodes to 0, ED A0 80 to the
  // surrogate U+D800, F4 90 80 80 to 0x110000.
  if (cp < min_cp || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return {Status::kInvalid, 0, length};
  }
  return {Status::kComplete, cp, length};
}

bool IsValidUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const Utf8Step step = DecodeUtf8(bytes);
    // A sequence cut off at the end counts as invalid too, for no more bytes will follow. An empty
    // text is valid.
    if (step.status != Utf8Step::Status::kComplete) return false;
    bytes.remove_prefix(step.length);
  }
  return true;
}

std::string DataTextToUtf8(std::string_view bytes) {
  // Decided for the text as a whole: a single stray byte makes all of it code page 437, so C4 85
  // 82 is read as three characters and not as U+0105 and a rest.
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return Cp437ToUtf8(bytes);
}

}  // namespace kompendium
