/*
 * A picture of one byte per pixel, each a colour from 0 to 15, with a palette of 16 entries beside
 * it. Lines, circles and glyphs are all drawn through SetPixel, which clips to the picture, so
 * callers may pass coordinates outside it. Whatever touches pixels or palette also raises
 * generation_, even when the new value equals the old one.
 */
#include "platform/framebuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/bitmap_font.h"

namespace kompendium {

const std::array<Rgb6, 16>& DefaultPalette() {
  static const std::array<Rgb6, 16> kPalette = {{
      {0, 0, 0},
      {0, 0, 42},
      {0, 42, 0},
      {0, 42, 42},
      {42, 0, 0},
      {42, 0, 42},
      {42, 21, 0},
      {42, 42, 42},
      {21, 21, 21},
      {21, 21, 63},
      {21, 63, 21},
      {21, 63, 63},
      {63, 21, 21},
      {63, 21, 63},
      {63, 63, 21},
      {63, 63, 63},
  }};
  return kPalette;
}

Framebuffer::Framebuffer(int width, int height) {
  ResetPalette();
  Resize(width, height);
}

void Framebuffer::Resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Old content is not kept: every pixel becomes colour 0, even at an unchanged size.
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);
  ++generation_;
}

void Framebuffer::Clear(uint8_t colour) {
  std::fill(pixels_.begin(), pixels_.end(), static_cast<uint8_t>(colour & 15));
  ++generation_;
}

void Framebuffer::SetPixel(int x, int y, uint8_t colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = colour & 15;
  ++generation_;
}

uint8_t Framebuffer::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Framebuffer::Line(int x0, int y0, int x1, int y1, uint8_t colour) {
  // Bresenham; clipping happens per pixel, and a horizontal line is clipped
  // to the screen first so that long off-screen lines cost nothing.
  if (y0 == y1) {
    if (y0 < 0 || y0 >= height_) return;
    int a = std::max(0, std::min(x0, x1));
    int b = std::min(width_ - 1, std::max(x0, x1));
    for (int x = a; x <= b; ++x) SetPixel(x, y0, colour);
    return;
  }
  // dy is kept negative, so err weighs both axes in one sum. From (0,0) to (3,1), dx is 3, dy is
  // -1 and err starts at 2; the pixels are (0,0), (1,0), (2,1) and (3,1).
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    SetPixel(x0, y0, colour);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Framebuffer::Circle(int cx, int cy, double radius, uint8_t colour) {
  // Every pixel whose centre lies within half a pixel of the circle line.
  if (radius < 0) return;
  // The half pixel of tolerance belongs to the square searched: radius 2 gives a reach of 3.
  int reach = static_cast<int>(std::ceil(radius + 0.5));
  if (cx + reach < 0 || cy + reach < 0 || cx - reach >= width_ ||
      cy - reach >= height_) {
    return;
  }
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
      // With radius 2 the offset (1,2) lies 2.24 away and is drawn; (2,2) at 2.83 is not.
      if (std::fabs(d - radius) <= 0.5) SetPixel(cx + dx, cy + dy, colour);
    }
  }
}

void Framebuffer::DrawGlyph(int x, int y, uint16_t glyph, uint8_t fg,
                            uint8_t bg, const BitmapFont& font) {
  for (int gy = 0; gy < font.height(); ++gy) {
    uint8_t bits = font.Row(glyph, gy);
    for (int gx = 0; gx < 8; ++gx) {
      // The highest bit is the leftmost pixel. Clear bits paint the background, so a glyph
      // replaces what was under it.
      SetPixel(x + gx, y + gy, (bits & (0x80 >> gx)) ? fg : bg);
    }
  }
}

void Framebuffer::ScrollUp(int rows, uint8_t colour) {
  if (rows <= 0) return;
  // Without this limit the shift could pass the end of the pixels; at the full height nothing is
  // moved and the fill covers everything.
  rows = std::min(rows, height_);
  size_t shift = static_cast<size_t>(rows) * width_;
  std::move(pixels_.begin() + shift, pixels_.end(), pixels_.begin());
  std::fill(pixels_.end() - shift, pixels_.end(),
            static_cast<uint8_t>(colour & 15));
  ++generation_;
}

void Framebuffer::SetPaletteEntry(int index, Rgb6 rgb) {
  // Palette levels run from 0 to 63; higher ones are cut to 63, while an index beyond 15 wraps
  // around, 17 setting entry 1.
  rgb.r = std::min<uint8_t>(rgb.r, 63);
  rgb.g = std::min<uint8_t>(rgb.g, 63);
  rgb.b = std::min<uint8_t>(rgb.b, 63);
  palette_[index & 15] = rgb;
  ++generation_;
}

void Framebuffer::ResetPalette() {
  palette_ = DefaultPalette();
  ++generation_;
}

}  // namespace kompendium
