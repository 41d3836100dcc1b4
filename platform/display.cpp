/*
 * Keeps the framebuffer in step with the text screen: callbacks set in the constructor repeat each
 * reported cell change, scroll and clear as pixels. They do nothing while font_ is null, which is
 * how text mode is marked. They capture this, so a Display must stay at its address.
 */
#include "platform/display.h"

namespace kompendium {

Display::Display() : text(25), fb(640, 480) {
  text.on_cell = [this](int row, int col) {
    if (font_) DrawCell(row, col);
  };
  text.on_scroll = [this] {
    if (font_) fb.ScrollUp(font_->height(), static_cast<uint8_t>(text.bg()));
  };
  text.on_clear = [this] {
    if (font_) fb.Clear(static_cast<uint8_t>(text.bg()));
  };
}

void Display::DrawCell(int row, int col) {
  const Cell& cell = text.At(row, col);
  // Rows and columns count from 1. Attribute 0x1E means colour 14 on colour 1.
  fb.DrawGlyph((col - 1) * 8, (row - 1) * font_->height(), GlyphIndex(cell.ch),
               cell.attr & 15, (cell.attr >> 4) & 7, *font_);
}

void Display::SetMode(VideoMode mode) {
  mode_ = mode;
  fb.ResetPalette();
  switch (mode) {
    case VideoMode::kText:
      font_ = nullptr;
      fb.Resize(640, 480);
      text.Reset(25);
      break;
    case VideoMode::kVga640x480:
      font_ = &Font8x16();
      fb.Resize(640, 480);
      text.Reset(30);
      break;
    case VideoMode::kEga640x350:
      font_ = &Font8x14();
      fb.Resize(640, 350);
      text.Reset(25);
      break;
  }
}

void Display::SetTextRows(int rows) {
  if (mode_ != VideoMode::kVga640x480) return;
  font_ = rows >= 60 ? &Font8x8() : &Font8x16();
  fb.Clear(0);
  text.Reset(rows >= 60 ? 60 : 30);
}

}  // namespace kompendium
