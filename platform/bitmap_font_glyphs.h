// The glyph rows of the bitmap fonts (the data files of fonts/, written by
// tools/make_fonts.py): the 256 code page 437 codes, then the further letters
// of Latin-1, Latin-2 and Greek, whose code points kExtraGlyphCodePoints
// lists in ascending order (glyph 256 + i shows kExtraGlyphCodePoints[i]).
// Glyphs of 16, 14 or 8 rows, one byte per row, the leftmost pixel in the
// highest bit.
#ifndef KOMPENDIUM_PLATFORM_BITMAP_FONT_GLYPHS_H_
#define KOMPENDIUM_PLATFORM_BITMAP_FONT_GLYPHS_H_

#include <cstddef>
#include <cstdint>

namespace kompendium {

inline constexpr size_t kExtraGlyphCount = 213;
inline constexpr size_t kGlyphCount = 256 + kExtraGlyphCount;

extern const uint8_t kGlyphRows8x16[kGlyphCount * 16];
extern const uint8_t kGlyphRows8x14[kGlyphCount * 14];
extern const uint8_t kGlyphRows8x8[kGlyphCount * 8];
extern const char32_t kExtraGlyphCodePoints[kExtraGlyphCount];

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_BITMAP_FONT_GLYPHS_H_
