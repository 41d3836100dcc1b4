/*
 * Feeds the renderer's output to an in-memory terminal and reads characters, colours and cursor
 * back, so that the result is judged by what a terminal would show. The usual path is to draw on a
 * TextScreen, render it, feed the bytes to a TestTerminal and compare the two with ExpectShows,
 * which needs 24-bit colour and the default palette. A renderer and its terminal stay paired
 * through a test: each frame is a difference from the one before, so frames must be fed in order.
 */
#include "platform/vt_renderer.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/test_vterm.h"

namespace kompendium {
namespace {

const std::array<Rgb6, 16>& Vga() { return DefaultPalette(); }

// The 16 colours as the display shows them, in 8 bits.
TestTerminal::Rgb VgaRgb(int colour) {
  const Rgb6 c = DefaultPalette()[colour];
  return {Component8(c.r), Component8(c.g), Component8(c.b)};
}

// Every cell of the terminal's first 25 rows shows the screen's cell: the
// character (code points 0 to 31 and 127 as their code page 437 glyphs) and,
// in 24-bit colour, the exact colours.
void ExpectShows(const TestTerminal& term, const TextScreen& screen) {
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const Cell& cell = screen.At(r, c);
      const char32_t want = cell.ch < 0x20 || cell.ch == 0x7F
                                ? Cp437ToUnicode(static_cast<uint8_t>(cell.ch))
                                : cell.ch;
      // The first wrong cell ends the comparison, since one shifted row would otherwise report
      // dozens. An ASSERT returns only from this helper; the calling test goes on.
      ASSERT_EQ(term.CharAt(r, c), want) << "row " << r << " col " << c;
      ASSERT_EQ(term.FgRgb(r, c), VgaRgb(cell.attr & 15))
          << "row " << r << " col " << c;
      ASSERT_EQ(term.BgRgb(r, c), VgaRgb((cell.attr >> 4) & 7))
          << "row " << r << " col " << c;
    }
  }
}

// A framed window with marked text and a status line, the kind of screen the
// program draws.
void DrawSample(TextScreen& s) {
  s.SetColor(7, 1);
  s.Locate(2, 1);
  const std::string bar = "══════════";
  s.PrintLine("╔" + bar + "╗");
  // PadTo counts characters, so the right border lands under the corner: 4 letters and 6 spaces
  // match the bar's 10 characters.
  s.PrintLine("║" + PadTo("kwas", 10) + "║");
  s.Print("╚" + bar + "╝");
  s.SetColor(14, 0);
  // Back inside the frame, over the word already there: the same letters in other colours, so this
  // part differs from its surroundings by attribute alone.
  s.Locate(3, 2);
  s.Print("kwas");
  s.SetColor(15, 4);
  s.Locate(22, 1);
  s.Print("▒█\x01\x7f\x10 C - droga");
}

TEST(VtRendererTest, FullFrameShowsGlyphsAndExactColours) {
  TextScreen s;
  DrawSample(s);
  s.Locate(25, 80);
  s.Print("Z");  // the bottom-right cell, which must not scroll
  // Moves the cursor off the corner, to the place checked once it is shown.
  s.Locate(10, 5);
  VtRenderer r(ColorDepth::kTrueColor);
  TestTerminal term(25, 80);
  term.Feed(r.Render(s, Vga()));
  ExpectShows(term, s);
  EXPECT_EQ(term.RowUtf8(2, 12), "╔══════════╗");
  // Fourteen columns are read, so the last letter of the text is left out.
  EXPECT_EQ(term.RowUtf8(22, 14), "▒█☺⌂► C - drog");
  EXPECT_FALSE(term.cursor_visible()) << "no cursor where nobody types";

  s.ShowCursor(true);
  // No cell has changed, so this frame carries just the cursor's move and its appearance.
  term.Feed(r.Render(s, Vga()));
  EXPECT_EQ(term.CursorRow(), 10);
  EXPECT_EQ(term.CursorCol(), 5);
  EXPECT_TRUE(term.cursor_visible());
  s.ShowCursor(false);
  term.Feed(r.Render(s, Vga()));
  EXPECT_FALSE(term.cursor_visible());
}

TEST(VtRendererTest, AllSixteenColoursOnAllEightBackgrounds) {
  TextScreen s;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      s.SetColor(fg, bg);
      // The background picks the row and the foreground the column, so colour 6 on background 0
      // stands at row 1, column 7.
      s.Locate(bg + 1, fg + 1);
      s.Print("x");
    }
  }
  VtRenderer r(ColorDepth::kTrueColor);
  TestTerminal term(25, 80);
  term.Feed(r.Render(s, Vga()));
  ExpectShows(term, s);
  EXPECT_EQ(term.FgRgb(1, 7), (TestTerminal::Rgb{170, 85, 0}));  // brown
}

TEST(VtRendererTest, UpdatesSendOnlyWhatChanged) {
  TextScreen s;
  DrawSample(s);
  VtRenderer r(ColorDepth::kTrueColor);
  TestTerminal term(25, 80);
  term.Feed(r.Render(s, Vga()));
  // Nothing is fed here, which is harmless only because the string must be empty.
  EXPECT_EQ(r.Render(s, Vga()), "") << "nothing changed";

  s.SetColor(12, 2);
  s.Locate(3, 2);
  s.Print("KW");
  // Far from the first change, so a cursor move is needed, but in the same colours, so one colour
  // sequence serves both places.
  s.Locate(24, 79);
  s.Print("ab");
  s.ShowCursor(true);
  const std::string update = r.Render(s, Vga());
  EXPECT_LT(update.size(), 120u) << "a few cells, not a repaint";
  term.Feed(update);
  ExpectShows(term, s);
  EXPECT_EQ(term.CursorRow(), 24);
  // The letter b filled column 80 and the screen reports its cursor there. The renderer counts its
  // own column as unknown after that cell, so it has to send an explicit move.
  EXPECT_EQ(term.CursorCol(), 80);
}

TEST(VtRendererTest, ScrolledScreenIsShownAsScrolled) {
  TextScreen s;
  VtRenderer r(ColorDepth::kTrueColor);
  TestTerminal term(25, 80);
  for (int i = 1; i <= 30; ++i) {
    s.SetColor(i % 16, i % 8);
    s.PrintLine("line" + std::to_string(i));
    if (i % 7 == 0) term.Feed(r.Render(s, Vga()));
  }
  term.Feed(r.Render(s, Vga()));
  ExpectShows(term, s);
  // Thirty lines and the empty one under the cursor make 31 rows, so 6 scroll off a 25-row screen:
  // row 1 holds line7 and row 24 line30.
  EXPECT_EQ(term.RowUtf8(1, 6), "line7 ");
  EXPECT_EQ(term.RowUtf8(24, 6), "line30");
}

TEST(VtRendererTest, ScreenStandsAtTheTopLeftOfABiggerTerminal) {
  TextScreen s;
  s.SetColor(15, 1);
  s.Clear();
  s.Locate(25, 80);
  s.Print("#");
  TestTerminal term(40, 120);
  // Leaves text outside the 80 by 25 area and a red background in force, so the first frame has to
  // reset the colours as well as clear.
  term.Feed("\x1b[41mjunk everywhere\x1b[30;100Hjunk");
  VtRenderer r(ColorDepth::kTrueColor);
  term.Feed(r.Render(s, Vga()));
  ExpectShows(term, s);
  EXPECT_EQ(term.CharAt(25, 80), U'#');
  EXPECT_EQ(term.CharAt(25, 81), U' ');
  EXPECT_EQ(term.CharAt(30, 100), U' ') << "the rest is cleared";
  // A clear made before the colour reset could have left this cell red.
  const VTermColor outside_bg = term.Bg(30, 100);
  EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&outside_bg));
}

TEST(VtRendererTest, ColourDepths) {
  TextScreen s;
  s.SetColor(1, 4);  // blue on red
  s.Print("a");
  s.SetColor(14, 6);  // yellow on brown
  s.Print("b");
  s.SetColor(7, 0);
  s.Print("c");

  VtRenderer ansi(ColorDepth::kAnsi16);
  TestTerminal t16(25, 80);
  t16.Feed(ansi.Render(s, Vga()));
  // Also checks that the colour was sent as a palette index, since the idx field has no meaning
  // for an RGB colour.
  auto index = [](VTermColor c) {
    EXPECT_TRUE(VTERM_COLOR_IS_INDEXED(&c));
    return static_cast<int>(c.indexed.idx);
  };
  EXPECT_EQ(index(t16.Fg(1, 1)), 4);   // ANSI blue
  EXPECT_EQ(index(t16.Bg(1, 1)), 1);   // ANSI red
  // 14 is 8 + 6; exchanging the blue and red bits turns 6 into 3, and 8 + 3 is 11.
  EXPECT_EQ(index(t16.Fg(1, 2)), 11);  // bright yellow
  EXPECT_EQ(index(t16.Bg(1, 2)), 3);   // ANSI yellow (brown)
  EXPECT_EQ(index(t16.Fg(1, 3)), 7);

  VtRenderer cube(ColorDepth::kIndexed256);
  TestTerminal t256(25, 80);
  t256.Feed(cube.Render(s, Vga()));
  EXPECT_EQ(index(t256.Fg(1, 1)), 16 + 3);             // 0,0,170 -> 0,0,175
  EXPECT_EQ(index(t256.Fg(1, 2)), 16 + 180 + 30 + 1);  // 255,255,85 -> 5,5,1
  EXPECT_EQ(index(t256.Fg(1, 3)), 248);    // 170 grey: the ramp's 168
  // The nearest cube level, 95, is off by 10 in each channel; the ramp's 8 + 10 * 8 = 88 is off by
  // 3, and its entry is 232 + 8.
  EXPECT_EQ(Nearest256(85, 85, 85), 240);  // dark grey: the grey ramp
}

TEST(VtRendererTest, PaletteChangeRepaintsInTheNewColours) {
  TextScreen s;
  s.SetColor(15, 0);
  s.Print("grey");
  VtRenderer r(ColorDepth::kTrueColor);
  TestTerminal term(25, 80);
  term.Feed(r.Render(s, Vga()));
  std::array<Rgb6, 16> greys{};
  for (int i = 0; i < 16; ++i) {
    // At most 60, within the 6-bit range of a component.
    const auto v = static_cast<uint8_t>(4 * i);
    greys[i] = {v, v, v};
  }
  // The screen is the same as before, so the palette comparison alone must cause the repaint.
  term.Feed(r.Render(s, greys));
  EXPECT_EQ(term.FgRgb(1, 1), (TestTerminal::Rgb{243, 243, 243}));  // 60/63
}

TEST(VtRendererTest, TallerScreensShowTheirFirstRowsAndHideTheCursorBelow) {
  TextScreen s(30);
  s.Locate(25, 1);
  s.Print("row25");
  s.Locate(28, 1);
  s.Print("row28");
  VtRenderer r(ColorDepth::kTrueColor);
  // The terminal has 30 rows too, so row 28 stays blank because the renderer stops at 25, not for
  // want of room.
  TestTerminal term(30, 80);
  term.Feed(r.Render(s, Vga()));
  EXPECT_EQ(term.RowUtf8(25, 5), "row25");
  EXPECT_EQ(term.RowUtf8(28, 5), "     ");
  EXPECT_FALSE(term.cursor_visible());
}

TEST(VtRendererTest, SixteenAttributesStayDistinctInEveryColourTier) {
  TextScreen s;
  for (int fg = 0; fg < 16; ++fg) {
    // The first eight cells use each background once; they are the ones collected in backgrounds
    // below.
    s.SetColor(fg, fg & 7);
    s.Locate(1, fg + 1);
    s.Print("x");
  }
  for (ColorDepth depth : {ColorDepth::kAnsi8, ColorDepth::kAnsi16,
                           ColorDepth::kIndexed256, ColorDepth::kTrueColor}) {
    VtRenderer r(depth);
    TestTerminal term(25, 80);
    term.Feed(r.Render(s, Vga()));
    // Bold belongs to the comparison: with 8 colours, 1 and 9 are both sent as index 4 and differ
    // in bold alone.
    std::vector<std::tuple<TestTerminal::Rgb, bool>> seen;
    std::vector<TestTerminal::Rgb> backgrounds;
    for (int fg = 0; fg < 16; ++fg) {
      const VTermScreenCell cell = term.CellAt(1, fg + 1);
      const std::tuple<TestTerminal::Rgb, bool> shown{term.FgRgb(1, fg + 1),
                                                      cell.attrs.bold != 0};
      for (size_t k = 0; k < seen.size(); ++k) {
        EXPECT_NE(seen[k], shown) << "colours " << k << " and " << fg
                                  << " look alike, tier " << int(depth);
      }
      seen.push_back(shown);
      if (fg < 8) backgrounds.push_back(term.BgRgb(1, fg + 1));
      if (depth == ColorDepth::kAnsi8) {
        VTermColor c = cell.fg;
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&c));
        EXPECT_LT(c.indexed.idx, 8) << "only the 8 colours the terminal has";
        EXPECT_EQ(cell.attrs.bold != 0, fg >= 8) << fg;
      }
    }
    for (size_t a = 0; a < backgrounds.size(); ++a) {
      for (size_t b = a + 1; b < backgrounds.size(); ++b) {
        // Backgrounds are compared by colour only, as bold does not affect them.
        EXPECT_NE(backgrounds[a], backgrounds[b]) << a << " " << b;
      }
    }
  }
}

TEST(VtRendererTest, ColourDepthFromTheEnvironment) {
  EXPECT_EQ(ColorDepthFor(nullptr, "xterm", 8), ColorDepth::kAnsi8);
  EXPECT_EQ(ColorDepthFor(nullptr, "linux", 8), ColorDepth::kAnsi8);
  // Without a terminfo count the name decides.
  EXPECT_EQ(ColorDepthFor(nullptr, "rxvt-8color"), ColorDepth::kAnsi8);
  EXPECT_EQ(ColorDepthFor(nullptr, "xterm-16color", 16), ColorDepth::kAnsi16);
  // COLORTERM outranks a terminfo count of 8.
  EXPECT_EQ(ColorDepthFor("truecolor", "xterm", 8), ColorDepth::kTrueColor);
  EXPECT_EQ(ColorDepthFor("truecolor", "xterm"), ColorDepth::kTrueColor);
  EXPECT_EQ(ColorDepthFor("24bit", nullptr), ColorDepth::kTrueColor);
  EXPECT_EQ(ColorDepthFor(nullptr, "xterm-256color"), ColorDepth::kIndexed256);
  // An empty COLORTERM counts the same as an unset one.
  EXPECT_EQ(ColorDepthFor("", "tmux-256color"), ColorDepth::kIndexed256);
  EXPECT_EQ(ColorDepthFor(nullptr, "linux"), ColorDepth::kAnsi16);
  EXPECT_EQ(ColorDepthFor(nullptr, nullptr), ColorDepth::kAnsi16);
}

// A character that terminals draw in another width than one column (by
// their own tables) would shift the rest of its row and leave cells behind
// that the screen has cleared: it is sent as "?", one column everywhere.
TEST(VtRendererTest, CharactersOfDisputedWidthKeepTheColumns) {
  for (const char* chars : {"\u4DC0\u4DC1", "\u1161\u1162", "\u3248\u3249"}) {
    SCOPED_TRACE(chars);
    TextScreen s;
    VtRenderer r(ColorDepth::kTrueColor);
    TestTerminal term(25, 80);
    s.Locate(1, 1);
    s.Print(std::string("ab") + chars + "znak");
    term.Feed(r.Render(s, DefaultPalette()));
    // Each of the two characters takes one column, so the word after them starts at column 5.
    EXPECT_EQ(term.RowUtf8(1, 8), "ab??znak");
    s.Clear();
    term.Feed(r.Render(s, DefaultPalette()));
    // Reads four columns more than were printed, so that a letter pushed to the right and left
    // behind would be found.
    EXPECT_EQ(term.RowUtf8(1, 12), std::string(12, ' '));
  }
}

}  // namespace
}  // namespace kompendium
