#include "platform/display.h"

#include <gtest/gtest.h>

namespace kompendium {
namespace {

// Text printed in a graphics mode is drawn into the framebuffer with the
// mode's font: a full block fills its cell, a blank leaves the background.
TEST(DisplayTest, TextInGraphicsModesIsDrawnWithTheModesFont) {
  struct Mode {
    VideoMode mode;
    int text_rows;  // 0: the mode's own layout
    int cell_height;
  };
  for (Mode m : {Mode{VideoMode::kVga640x480, 0, 16},
                 Mode{VideoMode::kVga640x480, 60, 8},
                 Mode{VideoMode::kEga640x350, 0, 14}}) {
    SCOPED_TRACE(m.cell_height);
    Display d;
    d.SetMode(m.mode);
    if (m.text_rows) d.SetTextRows(m.text_rows);
    d.text.SetColor(14, 1);
    d.text.Locate(2, 3);
    d.text.Print("█ ");
    const int x0 = 2 * 8;
    const int y0 = m.cell_height;
    for (int y = 0; y < m.cell_height; ++y) {
      for (int x = 0; x < 8; ++x) {
        ASSERT_EQ(d.fb.Pixel(x0 + x, y0 + y), 14) << x << "," << y;
        ASSERT_EQ(d.fb.Pixel(x0 + 8 + x, y0 + y), 1) << x << "," << y;
      }
    }
    EXPECT_EQ(d.fb.Pixel(x0, y0 - 1), 0) << "the row above is untouched";
    EXPECT_EQ(d.fb.Pixel(x0, y0 + m.cell_height), 0);
  }
}

}  // namespace
}  // namespace kompendium
