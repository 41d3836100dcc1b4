// Turns the text screen into the bytes that show it on a VT-style terminal
// (xterm and its kin, the Linux console): cursor moves, colours and UTF-8
// glyphs, only for the cells that changed since the last frame. Pure: it
// writes nothing itself, so its output can be fed to a terminal emulator in
// tests.
//
// The terminal is expected to have autowrap off (so writing the bottom-right
// cell never scrolls) and to be at least 80 columns by 25 rows; the screen is
// drawn at its top left. At most the first 25 rows of the screen are shown.
#ifndef KOMPENDIUM_PLATFORM_VT_RENDERER_H_
#define KOMPENDIUM_PLATFORM_VT_RENDERER_H_

#include <array>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/text_screen.h"

namespace kompendium {

// How colours are written.
enum class ColorDepth {
  kAnsi8,       // SGR 30-37 and 40-47, colours 8-15 as bold with 0-7
  kAnsi16,      // SGR 30-37/90-97 and 40-47 (ANSI order: blue and red swapped)
  kIndexed256,  // SGR 38;5 / 48;5 with the nearest entry of the colour cube
  kTrueColor,   // SGR 38;2 / 48;2 with the exact colour
};

// Colours of a terminal that the environment describes: COLORTERM of
// "truecolor" or "24bit" gives 24-bit colour, a TERM naming "256color" the
// 256 colours; otherwise the 16 ANSI colours, unless the terminal's entry
// (`terminfo_colors`, -1 when there is none) or a TERM naming "8color" says
// it has only 8, when bold gives the bright ones.
ColorDepth ColorDepthFor(const char* colorterm, const char* term,
                         int terminfo_colors = -1);

// The SGR sequence that sets the foreground and background of `attr`, the 16
// attribute colours being shown as `palette` gives them.
std::string SgrForAttr(uint8_t attr, const std::array<Rgb6, 16>& palette,
                       ColorDepth depth);
// The entry of the 256-colour table (16 to 255: the 6x6x6 cube and the grey
// ramp) nearest to an 8-bit colour.
int Nearest256(int r, int g, int b);

class VtRenderer {
 public:
  static constexpr int kShownRows = 25;

  explicit VtRenderer(ColorDepth depth) : depth_(depth) {}

  ColorDepth depth() const { return depth_; }
  void set_depth(ColorDepth depth);

  // The terminal's content is unknown (new, cleared, resized, or written by
  // someone else): the next frame clears it and draws every cell.
  void Invalidate();

  // The bytes that turn the last frame into this one: the changed cells of
  // the first 25 rows of `screen` in the colours of `palette`, then the
  // cursor at the screen's cursor, shown only while the screen says so and
  // the cursor stands within the first 25 rows.
  // Empty when nothing changed.
  std::string Render(const TextScreen& screen,
                     const std::array<Rgb6, 16>& palette);

 private:
  void MoveTo(std::string& out, int row, int col);
  void PutCell(std::string& out, const Cell& cell);
  void SetCursorVisible(std::string& out, bool visible);

  ColorDepth depth_;
  bool valid_ = false;
  std::vector<Cell> shown_;  // kShownRows x 80 cells as the terminal has them
  std::array<Rgb6, 16> palette_{};
  // The terminal's cursor as our output left it; 0 when unknown.
  int row_ = 0;
  int col_ = 0;
  int attr_ = -1;  // the colours in force, -1 when unknown
  bool cursor_visible_ = true;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_VT_RENDERER_H_
