// Placeholder glyph tables until the real fonts are embedded: every glyph
// blank. Replaced by the generated font tables.
#include "platform/bitmap_font.h"

namespace kompendium {

namespace {
const uint8_t kBlank16[256 * 16] = {};
const uint8_t kBlank14[256 * 14] = {};
const uint8_t kBlank8[256 * 8] = {};
}  // namespace

const BitmapFont& Font8x16() {
  static const BitmapFont font(16, kBlank16);
  return font;
}
const BitmapFont& Font8x14() {
  static const BitmapFont font(14, kBlank14);
  return font;
}
const BitmapFont& Font8x8() {
  static const BitmapFont font(8, kBlank8);
  return font;
}

}  // namespace kompendium
