#include "platform/bitmap_font.h"

#include "platform/bitmap_font_glyphs.h"

namespace kompendium {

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
