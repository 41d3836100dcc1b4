// The glyph tables, compiled from the data files of fonts/ (written by
// tools/make_fonts.py; see fonts/README.md for their source and licence).
#include "platform/bitmap_font_glyphs.h"

namespace kompendium {

const uint8_t kGlyphRows8x16[256 * 16] = {
#include "fonts/cp437_8x16.inc"
};

const uint8_t kGlyphRows8x14[256 * 14] = {
#include "fonts/cp437_8x14.inc"
};

const uint8_t kGlyphRows8x8[256 * 8] = {
#include "fonts/cp437_8x8.inc"
};

}  // namespace kompendium
