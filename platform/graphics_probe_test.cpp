/*
 * Checks the probe's functions with literal replies and hand-filled structs, so no terminal or
 * environment variable is needed. The reply table runs each text through both ParseProbeReplies
 * and ProbeReplyComplete. The hint and cell size tests change one object step by step, so their
 * expectations depend on the fields set before them and the lines cannot be reordered freely.
 */
#include "platform/graphics_probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kompendium {
namespace {

TEST(GraphicsProbeTest, RequestEndsWithTheDeviceAttributesQuery) {
  const std::string request = ProbeRequest();
  // Searching backwards from position 0 can match only there, which makes this a test of the
  // prefix.
  EXPECT_EQ(request.rfind("\x1b_G", 0), 0u);
  EXPECT_NE(request.find("\x1b[14t"), std::string::npos);
  EXPECT_NE(request.find("\x1b[16t"), std::string::npos);
  EXPECT_EQ(request.substr(request.size() - 3), "\x1b[c");
  EXPECT_EQ(ProbeRequest(false), "\x1b[14t\x1b[16t\x1b[c")
      << "no image query where a multiplexer would show it";
}

TEST(GraphicsProbeTest, RepliesAreParsed) {
  struct Case {
    const char* name;
    std::string replies;
    // `complete` is also the value expected of device_attributes, since both rest on the same
    // reply.
    bool complete, sixel, image_protocol;
    int area_w, area_h, cell_w, cell_h;
  };
  // Sizes arrive height first, so "4;960;1280t" expects 1280 wide and 960 high. In the "cut off"
  // case the area report is whole and counts, but the attributes lack their final "c", so even the
  // 4 already received does not set sixel.
  const std::vector<Case> cases = {
      {"sixel terminal", "\x1b[?63;1;2;4;6;9;15;22c", true, true, false, 0, 0,
       0, 0},
      {"no sixel", "\x1b[?64;1;2;6;9;15;18;21;22c", true, false, false, 0, 0, 0,
       0},
      // The class in the first place is no feature: 4 there means nothing.
      {"class 4 only", "\x1b[?4;6c", true, false, false, 0, 0, 0, 0},
      {"vt100", "\x1b[?1;2c", true, false, false, 0, 0, 0, 0},
      {"image protocol with sizes",
       "\x1b_Gi=31;OK\x1b\\\x1b[4;960;1280t\x1b[6;20;10t\x1b[?62;c", true,
       false, true, 1280, 960, 10, 20},
      {"image protocol refused", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;4c",
       true, true, false, 0, 0, 0, 0},
      {"keys typed around the replies", "ab\x1b[?62;4c\r", true, true, false, 0,
       0, 0, 0},
      {"cut off", "\x1b[4;480;640t\x1b[?62;4", false, false, false, 640, 480, 0,
       0},
      {"nothing", "", false, false, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ProbeAnswers a = ParseProbeReplies(c.replies);
    EXPECT_EQ(ProbeReplyComplete(c.replies), c.complete) << c.name;
    EXPECT_EQ(a.device_attributes, c.complete) << c.name;
    EXPECT_EQ(a.sixel, c.sixel) << c.name;
    EXPECT_EQ(a.image_protocol, c.image_protocol) << c.name;
    EXPECT_EQ(a.area_width_px, c.area_w) << c.name;
    EXPECT_EQ(a.area_height_px, c.area_h) << c.name;
    EXPECT_EQ(a.cell_width_px, c.cell_w) << c.name;
    EXPECT_EQ(a.cell_height_px, c.cell_h) << c.name;
  }
}

TEST(GraphicsProbeTest, EnvironmentHints) {
  TerminalHints h;
  h.term = "linux";
  EXPECT_TRUE(IsLinuxConsole(h));
  h.term = "xterm-256color";
  EXPECT_FALSE(IsLinuxConsole(h));
  EXPECT_FALSE(InsideMultiplexer(h));
  EXPECT_FALSE(IdentifiesAsIterm2(h));
  h.term_program = "iTerm.app";
  EXPECT_TRUE(IdentifiesAsIterm2(h));
  // Cleared so that LC_TERMINAL alone has to identify the terminal.
  h.term_program.clear();
  h.lc_terminal = "iTerm2";
  EXPECT_TRUE(IdentifiesAsIterm2(h));
  h.inside_tmux = true;
  EXPECT_TRUE(InsideMultiplexer(h));
  // With the tmux flag off again, only TERM can show the multiplexer.
  h.inside_tmux = false;
  h.term = "screen-256color";
  EXPECT_TRUE(InsideMultiplexer(h));
  EXPECT_EQ(MultiplexerOf(h), Multiplexer::kScreen);
  // A neutral TERM leaves the STY flag as the only sign of screen.
  h.term = "xterm";
  h.inside_screen = true;
  EXPECT_EQ(MultiplexerOf(h), Multiplexer::kScreen);
  h.inside_tmux = true;  // both: tmux is taken
  EXPECT_EQ(MultiplexerOf(h), Multiplexer::kTmux);
}

TEST(GraphicsProbeTest, CellSizeFromTheReplies) {
  ProbeAnswers a;
  // All sizes are still 0, so neither the cell's nor the area's rule applies.
  EXPECT_EQ(ReportedCellSize(a, 80, 25), (CellPixels{0, 0}));
  a.area_width_px = 1000;
  a.area_height_px = 700;
  // 1000 / 100 columns is 10, and 700 / 35 rows is 20.
  EXPECT_EQ(ReportedCellSize(a, 100, 35), (CellPixels{10, 20}));
  a.cell_width_px = 9;
  a.cell_height_px = 18;
  // The area is still set and would give 10 by 20, so 9 by 18 shows which source wins.
  EXPECT_EQ(ReportedCellSize(a, 100, 35), (CellPixels{9, 18}))
      << "the cell's own size first";
}

}  // namespace
}  // namespace kompendium
