// Bitmap fonts for text drawn in the graphics modes: 8 pixels wide, 8, 14 or
// 16 rows high, one byte per glyph row with the leftmost pixel in the highest
// bit. The glyphs cover code page 437 and the letters of Latin-1, Latin-2 and
// Greek; a character without a glyph is drawn as "?".
#ifndef KOMPENDIUM_PLATFORM_BITMAP_FONT_H_
#define KOMPENDIUM_PLATFORM_BITMAP_FONT_H_

#include <cstdint>
#include <span>

namespace kompendium {

// The glyph that shows a screen cell's character: code points 0 to 31 and
// 127 take the graphic meanings of their code page 437 codes, like every
// other character of code page 437; then the further letters; "?" for the
// rest.
uint16_t GlyphIndex(char32_t ch);

class BitmapFont {
 public:
  BitmapFont(int height, std::span<const uint8_t> glyph_rows)
      : height_(height), rows_(glyph_rows) {}
  int width() const { return 8; }
  int height() const { return height_; }
  // Row `y` (0 at the top) of the glyph numbered `glyph` (GlyphIndex).
  uint8_t Row(uint16_t glyph, int y) const {
    return rows_[static_cast<size_t>(glyph) * height_ + y];
  }

 private:
  int height_;
  std::span<const uint8_t> rows_;
};

const BitmapFont& Font8x16();  // 640x480 at 80x30
const BitmapFont& Font8x14();  // 640x350 at 80x25
const BitmapFont& Font8x8();   // 640x480 at 80x60

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_BITMAP_FONT_H_
