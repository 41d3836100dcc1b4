#include "ops/reaction_table_plot.h"

#include <gtest/gtest.h>

#include "ops/query_fixture.h"
#include "platform/headless_console.h"

namespace kompendium {
namespace {

TEST(ReactionTablePlotTest, CountsCellsWhoseFirstPairIsFilled) {
  QueryFixture empty;
  EXPECT_EQ(CountFilledCells(empty.s.kb), 0);

  QueryFixture f;
  for (int i = 0; i < 5; ++i) f.Pair(1, 2, 10001, "jedna komorka");
  const int32_t first = f.Pair(3, 4, 10001, "zablokowana");
  f.Pair(3, 4, 10001, "za blokada");
  f.Block(3, 4, first);
  f.Pair(4, 3, 10001, "druga komorka");
  EXPECT_EQ(CountFilledCells(f.s.kb), 2);
}

struct PlotPixels : ::testing::Test {
  PlotPixels() : f(9999) {
    f.io.shows_pixels = true;
    for (int i = 0; i < 5; ++i) f.Pair(1, 1, 10001, "piec metod");
    f.Pair(3, 2, 10001, "");
    const int32_t blocked = f.Pair(2, 1, 10001, "zablokowana");
    f.Pair(2, 1, 10001, "za blokada");
    f.Block(2, 1, blocked);
    f.Pair(130, 2, 10001, "za prawa krawedzia");
    f.Pair(200, 9000, 10001, "ponizej ekranu");
    f.Pair(105, 90, 10001, "pod napisem");
  }
  QueryFixture f;
};

TEST_F(PlotPixels, DrawsGridAndCirclesAndTheCountOverThem) {
  // The script is empty: the plot stops at its key wait, still showing.
  EXPECT_THROW(ReactionTablePlot(f.s), ScriptEnd);
  const Display& display = f.io.display();
  ASSERT_EQ(display.mode(), VideoMode::kVga640x480);
  ASSERT_EQ(display.text.rows(), 60);
  const Framebuffer& fb = display.fb;
  struct Probe {
    int x, y, colour;
  };
  for (Probe p : {
           // Grid lines y = 5i + 3, the whole width, the last one at i = 95.
           Probe{0, 13, 7},
           Probe{639, 13, 7},
           Probe{300, 478, 7},
           Probe{300, 477, 0},
           Probe{300, 479, 0},
           Probe{300, 12, 0},
           // Circle of cell (1, 1) about (5, 5), drawn over the grid line.
           Probe{5, 5, 0},
           Probe{7, 5, 15},
           Probe{8, 5, 15},
           Probe{2, 5, 15},
           Probe{5, 3, 15},
           Probe{5, 8, 15},
           Probe{7, 7, 15},
           Probe{6, 6, 0},
           // Cell (3, 2) about (15, 10); the blocked cell (2, 1) has none.
           Probe{17, 10, 15},
           Probe{15, 13, 15},
           Probe{12, 5, 0},
           Probe{10, 3, 0},
       }) {
    EXPECT_EQ(fb.Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
  }
  // Every filled cell counts, on the screen or not.
  EXPECT_EQ(display.text.RowText(57).substr(64),
            " 5  kolek." + std::string(6, ' '));
  // The circle about (525, 450) lies under the count's text cells.
  for (int x = 520; x <= 530; ++x) EXPECT_NE(fb.Pixel(x, 450), 15) << x;
  EXPECT_EQ(fb.Pixel(525, 447), 15);
}

TEST_F(PlotPixels, KeyGoesIntoMenuKeyAndTheTextModeComesBack) {
  f.io.Type("w");
  ReactionTablePlot(f.s);
  EXPECT_EQ(f.s.MenuKey, "w");
  EXPECT_EQ(f.io.display().mode(), VideoMode::kText);
  EXPECT_EQ(f.Dump(), std::string(24, '\n'));
}

// Beyond 9999 main substances the pixels are bins: 20000 substances in
// 640 x 480 pixels are 32 first substrates to a column and 42 products to a
// row, and a pixel is lit when any cell of its bin is filled.
TEST(ReactionTablePlotBinsTest, APixelShowsWhetherAnyCellOfItsBinIsFilled) {
  QueryFixture f(30000);
  f.io.shows_pixels = true;
  f.FillMainTo(20000);
  const SubstanceCode reagent = f.Aux("odczynnik");
  f.Pair(1, 1, reagent, "");
  f.Pair(32, 42, reagent, "");  // the same bin as (1, 1)
  f.Pair(33, 1, reagent, "");   // the next column
  f.Pair(20000, 20000, reagent, "");
  const int32_t blocked = f.Pair(100, 100, reagent, "zablokowana");
  f.Pair(100, 100, reagent, "za blokada");
  f.Block(100, 100, blocked);

  const PlotBins bins = BinsFor(f.s.kb, 640, 480);
  EXPECT_EQ(bins.extent, 20000);
  EXPECT_EQ(bins.across, 32);
  EXPECT_EQ(bins.down, 42);

  EXPECT_THROW(ReactionTablePlot(f.s), ScriptEnd);
  const Framebuffer& fb = f.io.display().fb;
  struct Probe {
    int x, y, colour;
  };
  for (Probe p :
       {Probe{0, 0, 15}, Probe{1, 0, 15}, Probe{624, 476, 15}, Probe{2, 0, 0},
        Probe{0, 1, 0}, Probe{3, 2, 0}, Probe{623, 476, 0}, Probe{625, 476, 0},
        // No grid lines.
        Probe{0, 13, 0}, Probe{300, 428, 0}}) {
    EXPECT_EQ(fb.Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
  }
  // Lit pixels apart from the count's text (from y = 448).
  int lit = 0;
  for (int y = 0; y < 448; ++y) {
    for (int x = 0; x < fb.width(); ++x) lit += fb.Pixel(x, y) != 0 ? 1 : 0;
  }
  EXPECT_EQ(lit, 2);  // and (624, 476) below
  // The count is of cells, not of pixels.
  EXPECT_EQ(f.io.display().text.RowText(57).substr(64),
            " 4  kolek." + std::string(6, ' '));
}

TEST(ReactionTablePlotTextTest, ShowsAReadableMapWithoutPixels) {
  QueryFixture f;
  f.FillMainTo(30);
  f.Pair(1, 1, 10001, "");
  f.Pair(1, 2, 10001, "");
  f.Pair(3, 1, 10001, "");
  f.Pair(30, 30, 10001, "");
  f.Block(5, 5, f.Pair(5, 5, 10001, ""));
  EXPECT_THROW(ReactionTablePlot(f.s), ScriptEnd);
  EXPECT_EQ(f.io.display().mode(), VideoMode::kText);
  const std::string dots(30, '.');
  EXPECT_EQ(f.Dump(), "\u2588.\u2588" + dots.substr(3) + "\n" + dots + "\n" +
                          dots + "\n" + dots + "\n" + dots + "\n" + dots +
                          "\n" + dots + "\n" + dots + "\n" + dots + "\n" +
                          dots + "\n" + dots + "\n" + dots + "\n" + dots +
                          "\n" + dots + "\n" + dots.substr(1) +
                          "\u2588\n"
                          " 4  kolek.   znak: 1 S1 x 2 P   . brak  "
                          "\u2591\u2592\u2593\u2588 coraz gesciej" +
                          std::string(9, '\n'));
  f.io.Type("x");
  ReactionTablePlot(f.s);
  EXPECT_EQ(f.s.MenuKey, "x");
  EXPECT_EQ(f.Dump(), std::string(24, '\n'));
}

TEST(ReactionTablePlotTextTest, ShadesBlocksByTheShareOfFilledCells) {
  // 400 substances: blocks of 5 first substrates by 17 products, 85 cells;
  // the last row holds the 9 products 392 to 400, 45 cells a block.
  QueryFixture f(9999);
  f.FillMainTo(400);
  auto fill = [&](int block_col, int first_p, int n) {
    for (int k = 0; k < n; ++k) {
      f.Pair(block_col * 5 + 1 + k % 5, first_p + k / 5, 10001, "");
    }
  };
  fill(0, 1, 1);     // 1/85: lightest
  fill(1, 1, 3);     // 3/85: second
  fill(2, 1, 11);    // 11/85: third
  fill(3, 1, 43);    // 43/85: full
  fill(0, 392, 23);  // 23/45 in the short last row: full, not third
  const std::vector<std::string> rows = TextMapRows(f.s.kb);
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_EQ(rows[0], "\xB0\xB1\xB2\xDB" + std::string(76, '.'));
  EXPECT_EQ(rows[23], "\xDB" + std::string(79, '.'));
  EXPECT_EQ(rows[1], std::string(80, '.'));
}

}  // namespace
}  // namespace kompendium
