// The glyph tables, compiled from the data files of fonts/ (written by
// tools/make_fonts.py; see fonts/README.md for their source and licence).
// The tables take their sizes from the files; a size that differs from the
// header's (a file made again with another number of characters) does not
// compile.
#include "platform/bitmap_font_glyphs.h"

namespace kompendium {

const uint8_t kGlyphRows8x16[] = {
#include "fonts/cp437_8x16.inc"
#include "fonts/extra_8x16.inc"
};

const uint8_t kGlyphRows8x14[] = {
#include "fonts/cp437_8x14.inc"
#include "fonts/extra_8x14.inc"
};

const uint8_t kGlyphRows8x8[] = {
#include "fonts/cp437_8x8.inc"
#include "fonts/extra_8x8.inc"
};

const char32_t kExtraGlyphCodePoints[] = {
#include "fonts/extra_code_points.inc"
};

static_assert(sizeof(kGlyphRows8x16) == kGlyphCount * 16);
static_assert(sizeof(kGlyphRows8x14) == kGlyphCount * 14);
static_assert(sizeof(kGlyphRows8x8) == kGlyphCount * 8);
static_assert(sizeof(kExtraGlyphCodePoints) ==
              kExtraGlyphCount * sizeof(char32_t));

}  // namespace kompendium
