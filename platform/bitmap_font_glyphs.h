// The glyph rows of the code page 437 fonts (the data files of fonts/,
// written by tools/make_fonts.py): 256 glyphs of 16, 14 or 8 rows, one byte
// per row, the leftmost pixel in the highest bit.
#ifndef KOMPENDIUM_PLATFORM_BITMAP_FONT_GLYPHS_H_
#define KOMPENDIUM_PLATFORM_BITMAP_FONT_GLYPHS_H_

#include <cstdint>

namespace kompendium {

extern const uint8_t kGlyphRows8x16[256 * 16];
extern const uint8_t kGlyphRows8x14[256 * 14];
extern const uint8_t kGlyphRows8x8[256 * 8];

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_BITMAP_FONT_GLYPHS_H_
