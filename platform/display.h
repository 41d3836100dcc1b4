// What the user sees: the text screen and, in the graphics modes, the
// framebuffer into which the text is drawn as it is printed.
#ifndef KOMPENDIUM_PLATFORM_DISPLAY_H_
#define KOMPENDIUM_PLATFORM_DISPLAY_H_

#include "platform/bitmap_font.h"
#include "platform/framebuffer.h"
#include "platform/text_screen.h"

namespace kompendium {

enum class VideoMode {
  kText,        // 80x25 colour text
  kVga640x480,  // 16 colours, text 80x30 in the 8x16 font (80x60 in 8x8)
  kEga640x350,  // 16 colours, text 80x25 in the 8x14 font
};

class Display {
 public:
  Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  TextScreen text;
  Framebuffer fb;

  VideoMode mode() const { return mode_; }
  bool graphics() const { return mode_ != VideoMode::kText; }
  // Switches the mode; the screen is cleared, the colours are 7 on 0, the
  // palette is the default one.
  void SetMode(VideoMode mode);
  // The text layout of the 640x480 mode: 30 rows (8x16 font) or 60 rows
  // (8x8 font). Clears the screen.
  void SetTextRows(int rows);
  // The font that text is drawn with in the current graphics mode, or
  // nullptr in the text mode.
  const BitmapFont* font() const { return font_; }

 private:
  void DrawCell(int row, int col);

  VideoMode mode_ = VideoMode::kText;
  const BitmapFont* font_ = nullptr;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_DISPLAY_H_
