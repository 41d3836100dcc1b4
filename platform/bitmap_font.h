// Code page 437 bitmap fonts for text drawn in the graphics modes: 8 pixels
// wide, 8, 14 or 16 rows high, 256 glyphs, one byte per glyph row with the
// leftmost pixel in the highest bit.
#ifndef KOMPENDIUM_PLATFORM_BITMAP_FONT_H_
#define KOMPENDIUM_PLATFORM_BITMAP_FONT_H_

#include <cstdint>
#include <span>

namespace kompendium {

class BitmapFont {
 public:
  BitmapFont(int height, std::span<const uint8_t> glyph_rows)
      : height_(height), rows_(glyph_rows) {}
  int width() const { return 8; }
  int height() const { return height_; }
  // Row `y` (0 at the top) of glyph `ch`.
  uint8_t Row(uint8_t ch, int y) const {
    return rows_[static_cast<size_t>(ch) * height_ + y];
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
