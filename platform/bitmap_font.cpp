/*
 * Maps characters to glyph numbers and hands out the three fonts, each built on first use over a
 * static glyph table.
 */
#include "platform/bitmap_font.h"

#include <algorithm>

#include "platform/bitmap_font_glyphs.h"
#include "platform/cp437.h"

namespace kompendium {

uint16_t GlyphIndex(char32_t ch) {
  if (ch < 0x20 || ch == 0x7F) return static_cast<uint16_t>(ch);
  if (std::optional<uint8_t> code = UnicodeToCp437(ch)) return *code;
  const char32_t* end = kExtraGlyphCodePoints + kExtraGlyphCount;
  // The binary search relies on the ascending order of the list; a match at index 3 gives glyph
  // 256 + 3 = 259.
  const char32_t* it = std::lower_bound(kExtraGlyphCodePoints, end, ch);
  if (it != end && *it == ch) {
    return static_cast<uint16_t>(256 + (it - kExtraGlyphCodePoints));
  }
  return '?';
}

const BitmapFont& Font8x16() {
  static const BitmapFont font(16, kGlyphRows8x16);
  return font;
}
const BitmapFont& Font8x14() {
  static const BitmapFont font(14, kGlyphRows8x14);
  return font;
}
const BitmapFont& Font8x8() {
  static const BitmapFont font(8, kGlyphRows8x8);
  return font;
}

}  // namespace kompendium
