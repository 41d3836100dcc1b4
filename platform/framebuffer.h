// A 16-colour framebuffer of the graphics modes: one 4-bit colour index per
// pixel and a palette of 16 entries with red, green and blue components 0-63,
// as the display's colour registers hold them.
#ifndef KOMPENDIUM_PLATFORM_FRAMEBUFFER_H_
#define KOMPENDIUM_PLATFORM_FRAMEBUFFER_H_

#include <array>
#include <cstdint>
#include <vector>

namespace kompendium {

struct Rgb6 {
  uint8_t r = 0, g = 0, b = 0;  // each 0-63
  bool operator==(const Rgb6&) const = default;
};

// The default palette of the 16-colour modes (black, blue, green, cyan, red,
// magenta, brown, light grey, dark grey, and the bright forms).
const std::array<Rgb6, 16>& DefaultPalette();

// 0-63 to 0-255, as a display would show the component.
inline uint8_t Component8(uint8_t c6) {
  return static_cast<uint8_t>((c6 * 255 + 31) / 63);
}

class BitmapFont;

class Framebuffer {
 public:
  Framebuffer(int width = 640, int height = 480);

  // A new size; every pixel 0, the palette kept.
  void Resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  void Clear(uint8_t colour = 0);
  // Pixels outside the framebuffer are ignored (clipped).
  void SetPixel(int x, int y, uint8_t colour);
  uint8_t Pixel(int x, int y) const;
  void Line(int x0, int y0, int x1, int y1, uint8_t colour);
  // The outline of a circle of radius `radius` about (cx, cy).
  void Circle(int cx, int cy, double radius, uint8_t colour);
  // One character cell with its glyph in `fg` on `bg`, top-left at (x, y).
  void DrawGlyph(int x, int y, uint16_t glyph, uint8_t fg, uint8_t bg,
                 const BitmapFont& font);
  // Moves the pixel rows up by `rows` pixels, filling below with `colour`.
  void ScrollUp(int rows, uint8_t colour);

  void SetPaletteEntry(int index, Rgb6 rgb);
  void ResetPalette();
  Rgb6 Palette(int index) const { return palette_[index & 15]; }
  const std::array<Rgb6, 16>& palette() const { return palette_; }

  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Counts every change, so a renderer can tell whether anything happened.
  uint64_t generation() const { return generation_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  std::array<Rgb6, 16> palette_{};
  uint64_t generation_ = 0;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_FRAMEBUFFER_H_
