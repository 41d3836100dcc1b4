/*
 * Compares the wanted screen with a stored copy of what the terminal shows and returns the escape
 * sequences and glyphs that bridge the two. Render drives it: an invalid state or another palette
 * forces a clear and a full repaint, otherwise only differing cells are visited, and cursor moves,
 * colours and visibility are written just when they differ from the tracked ones. The tracking
 * holds only if each returned string reaches the terminal whole and in order; after anything else
 * has written there, Invalidate must come before the next Render.
 */
#include "platform/vt_renderer.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/cp437.h"

namespace kompendium {

namespace {

// The default colour nearest to `rgb`, for terminals that have only the 16.
int NearestDefault(Rgb6 rgb) {
  const std::array<Rgb6, 16>& defaults = DefaultPalette();
  int best = 0;
  // Negative means no candidate yet; later the strict comparison keeps the lower index on a tie.
  long best_distance = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = rgb.r - defaults[i].r;
    const long dg = rgb.g - defaults[i].g;
    const long db = rgb.b - defaults[i].b;
    const long distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

// The display numbers its colours blue = 1, red = 4; ANSI the other way.
int AnsiOrder(int colour) {
  // Swaps bits 0 and 2 and keeps bits 1 and 3: 1 becomes 4, 6 becomes 3, 12 becomes 9.
  return (colour & 8) | ((colour & 1) << 2) | (colour & 2) |
         ((colour & 4) >> 2);
}

void AppendColour(std::string& out, bool foreground, Rgb6 rgb,
                  ColorDepth depth) {
  const int r = Component8(rgb.r);
  const int g = Component8(rgb.g);
  const int b = Component8(rgb.b);
  switch (depth) {
    case ColorDepth::kTrueColor:
      out += foreground ? "38;2;" : "48;2;";
      out +=
          std::to_string(r) + ';' + std::to_string(g) + ';' + std::to_string(b);
      break;
    case ColorDepth::kIndexed256:
      out += foreground ? "38;5;" : "48;5;";
      out += std::to_string(Nearest256(r, g, b));
      break;
    case ColorDepth::kAnsi8: {
      // The bright half comes from bold, set with the foreground.
      const int ansi = AnsiOrder(NearestDefault(rgb));
      if (foreground) {
        // 22 switches bold off; without it a dark colour written after a bright one would stay
        // bold. Colour 14 gives "1;33", colour 6 "22;33".
        out += (ansi & 8 ? "1;" : "22;") + std::to_string(30 + (ansi & 7));
      } else {
        out += std::to_string(40 + (ansi & 7));
      }
      break;
    }
    case ColorDepth::kAnsi16: {
      const int ansi = AnsiOrder(NearestDefault(rgb));
      if (foreground) {
        out += std::to_string((ansi & 8 ? 90 : 30) + (ansi & 7));
      } else {
        // Backgrounds are 0-7, but a changed palette may make one bright.
        out += std::to_string((ansi & 8 ? 100 : 40) + (ansi & 7));
      }
      break;
    }
  }
}

}  // namespace

ColorDepth ColorDepthFor(const char* colorterm, const char* term,
                         int terminfo_colors) {
  const std::string_view ct = colorterm ? colorterm : "";
  const std::string_view t = term ? term : "";
  // An explicit sign of 24-bit colour wins over the terminfo count, which may well say 8 on the
  // same terminal.
  if (ct == "truecolor" || ct == "24bit" ||
      t.find("direct") != std::string_view::npos) {
    return ColorDepth::kTrueColor;
  }
  if (t.find("256color") != std::string_view::npos) {
    return ColorDepth::kIndexed256;
  }
  // The name is searched for "8color" only when there is no terminfo count, so "rxvt-88color" with
  // a count of 88 still gets the 16 colours.
  if (terminfo_colors == 8 ||
      (terminfo_colors < 0 && t.find("8color") != std::string_view::npos)) {
    return ColorDepth::kAnsi8;
  }
  return ColorDepth::kAnsi16;
}

int Nearest256(int r, int g, int b) {
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  auto nearest_level = [](int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i) {
      if (std::abs(kLevels[i] - v) < std::abs(kLevels[best] - v)) best = i;
    }
    return best;
  };
  auto distance = [&](int cr, int cg, int cb) {
    return (cr - r) * (cr - r) + (cg - g) * (cg - g) + (cb - b) * (cb - b);
  };
  const int ri = nearest_level(r);
  const int gi = nearest_level(g);
  const int bi = nearest_level(b);
  // Each channel's nearest level gives the nearest cube entry: 255,255,85 has levels 5, 5 and 1,
  // so 16 + 180 + 30 + 1 = 227.
  int best = 16 + 36 * ri + 6 * gi + bi;
  int best_distance = distance(kLevels[ri], kLevels[gi], kLevels[bi]);
  // A grey replaces the cube entry only when strictly nearer. For 170,170,170 the cube offers 175
  // at distance 75, the ramp 168 at distance 12, so the result is 232 + 16 = 248.
  for (int i = 0; i < 24; ++i) {
    const int grey = 8 + 10 * i;
    const int d = distance(grey, grey, grey);
    if (d < best_distance) {
      best = 232 + i;
      best_distance = d;
    }
  }
  return best;
}

std::string SgrForAttr(uint8_t attr, const std::array<Rgb6, 16>& palette,
                       ColorDepth depth) {
  std::string out = "\x1b[";
  AppendColour(out, true, palette[attr & 15], depth);
  out += ';';
  // The background has three bits; bit 7 of the attribute is ignored.
  AppendColour(out, false, palette[(attr >> 4) & 7], depth);
  out += 'm';
  return out;
}

void VtRenderer::set_depth(ColorDepth depth) {
  // Render compares cells by character and attribute, so it would not notice that unchanged cells
  // still stand in the old depth's colours.
  if (depth != depth_) valid_ = false;
  depth_ = depth;
}

void VtRenderer::Invalidate() { valid_ = false; }

void VtRenderer::MoveTo(std::string& out, int row, int col) {
  // Rows and columns start at 1, so an unknown position, held as 0, never matches and a move is
  // written.
  if (row == row_ && col == col_) return;
  out += "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
  row_ = row;
  col_ = col;
}

void VtRenderer::PutCell(std::string& out, const Cell& cell) {
  // attr_ is -1 after a clear, which no attribute equals, so the first cell written sends its
  // colours.
  if (cell.attr != attr_) {
    out += SgrForAttr(cell.attr, palette_, depth_);
    attr_ = cell.attr;
  }
  AppendUtf8(out, ShownCodePoint(cell.ch));
  // With autowrap off the cursor stays in the last column; where exactly a
  // terminal keeps it there varies, so it counts as unknown.
  if (col_ >= TextScreen::kCols) {
    col_ = 0;
  } else {
    ++col_;
  }
}

void VtRenderer::SetCursorVisible(std::string& out, bool visible) {
  if (visible == cursor_visible_) return;
  out += visible ? "\x1b[?25h" : "\x1b[?25l";
  cursor_visible_ = visible;
}

std::string VtRenderer::Render(const TextScreen& screen,
                               const std::array<Rgb6, 16>& palette) {
  constexpr int kCols = TextScreen::kCols;
  std::string out;
  const int rows = std::min(screen.rows(), kShownRows);
  // A changed palette leaves the attributes equal while their colours differ, so comparing cells
  // is not enough.
  const bool full = !valid_ || palette != palette_;
  if (full) {
    cursor_visible_ = true;  // unknown: hide it whatever it was
    SetCursorVisible(out, false);
    // Colours are reset before the clear because many terminals erase with the background in
    // force.
    out += "\x1b[0m\x1b[2J";
    attr_ = -1;
    row_ = 0;
    col_ = 0;
    palette_ = palette;
    shown_.assign(static_cast<size_t>(kShownRows) * kCols, Cell{});
    valid_ = true;
  }
  // Stands for the rows of a screen shorter than 25, so that they are drawn blank.
  static const Cell kBeyond{};
  auto wanted = [&](int r, int c) -> const Cell& {
    return r <= rows ? screen.At(r, c) : kBeyond;
  };
  for (int r = 1; r <= kShownRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      Cell& shown = shown_[static_cast<size_t>(r - 1) * kCols + (c - 1)];
      const Cell& cell = wanted(r, c);
      if (!full && shown == cell) continue;
      // Reached only when a cell differs, so an unchanged frame leaves a visible cursor alone and
      // can return an empty string.
      SetCursorVisible(out, false);
      // A short run of unchanged cells in the colours in force is cheaper
      // to write again than a cursor move over it.
      if (row_ == r && col_ > 0 && col_ < c && c - col_ <= 4) {
        bool same_colours = true;
        for (int k = col_; k < c; ++k) {
          same_colours = same_colours && wanted(r, k).attr == attr_;
        }
        if (same_colours) {
          for (int k = col_; k < c; ++k) PutCell(out, wanted(r, k));
        }
      }
      MoveTo(out, r, c);
      PutCell(out, cell);
      shown = cell;
    }
  }
  const int cursor_row = screen.CursorRow();
  if (screen.cursor_shown() && cursor_row <= rows) {
    MoveTo(out, cursor_row, screen.CursorCol());
    SetCursorVisible(out, true);
  } else {
    SetCursorVisible(out, false);
  }
  return out;
}

}  // namespace kompendium
