/*
 * Draws which cells of the reaction table hold methods, as pixels where the console can show them
 * and otherwise as a map of shaded characters. Both ways go through ForEachFilledCell, so the
 * printed count and the picture agree on what is filled. Large tables are reduced by ScaleFor and
 * BinsFor, which give the number of substances that share one character or pixel.
 */
#include "ops/reaction_table_plot.h"

#include <algorithm>
#include <string>

#include "kb/configuration.h"
#include "platform/cp437.h"
#include "ui/key_waits.h"

namespace kompendium {

namespace {

constexpr int kMapCols = 80;
constexpr int kMapRows = 24;

// Calls f(s1, p) for every filled cell, in no particular order: the count,
// the scale and the picture (one colour) do not depend on it.
template <typename F>
void ForEachFilledCell(const KnowledgeBase& kb, F&& f) {
  const SparseReactionTable& table = kb.ReactionTable;
  table.ForEachCellAnyOrder([&](int s1, int p, int32_t cell) {
    if (s1 < 1 || p < 1) return;
    // A cell is marked by its first pair only.
    if (table.PairOf(cell, 1).second_substrate > 0) f(s1, p);
  });
}

// Rounds up, for a of at least 0 and b of at least 1: 80 by 80 gives 1, 81 by 80 gives 2.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The shade of a block: '.' for none filled, then codes 176, 177, 178 and
// 219 as the filled share reaches 1/32, 1/8 and 1/2.
char Shade(int filled, int cells) {
  if (filled == 0) return '.';
  // Of 64 cells, 1 filled gives code 176, 2 give 177, 8 give 178 and 32 give 219. The bounds are
  // tested from the highest down, so the first that is reached decides.
  const double share = static_cast<double>(filled) / cells;
  if (share >= 0.5) return '\xDB';
  if (share >= 0.125) return '\xB2';
  if (share >= 1.0 / 32) return '\xB1';
  return '\xB0';
}

struct MapScale {
  int extent = 1;  // substances 1..extent are mapped
  int across = 1;  // first substrates per character
  int down = 1;    // products per row
};

MapScale ScaleFor(const KnowledgeBase& kb) {
  MapScale m;
  int highest = kb.MainCount;
  ForEachFilledCell(kb, [&](int s1, int p) {
    highest = std::max({highest, s1, p});
  });
  // The extent is at least 1, which keeps the divisors below from becoming 0 in an empty base.
  m.extent = std::clamp<int>(highest, 1, std::max<int>(1, kb.MaxMain));
  // An extent of 200 gives 3 first substrates per character and 9 products per row, so the map has
  // 67 columns and 23 rows.
  m.across = CeilDiv(m.extent, kMapCols);
  m.down = CeilDiv(m.extent, kMapRows);
  return m;
}

void ShowPixels(Session& s, int32_t count) {
  Display& display = s.io.display();
  display.SetMode(VideoMode::kVga640x480);
  display.SetTextRows(60);
  // Drawing reads its width and height from the framebuffer, so the mode is set first.
  DrawReactionTable(s.kb, display.fb);
  TextScreen& screen = s.io.screen();
  screen.Locate(57, 65);
  screen.PrintNumber(count);
  screen.PrintLine(" kolek.");
}

void ShowTextMap(Session& s, int32_t count) {
  Display& display = s.io.display();
  display.SetMode(VideoMode::kText);
  TextScreen& screen = s.io.screen();
  const std::vector<std::string> rows = TextMapRows(s.kb);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      screen.Locate(static_cast<int>(r) + 1, static_cast<int>(c) + 1);
      screen.SetColor(rows[r][c] == '.' ? 8 : kCircleColour);
      std::string shade;
      // The map holds single code page 437 bytes, while Print is given UTF-8 text.
      AppendUtf8(shade, Cp437ToUnicode(static_cast<uint8_t>(rows[r][c])));
      screen.Print(shade);
    }
  }
  const MapScale m = ScaleFor(s.kb);
  screen.SetColor(7);
  // The map has at most 24 rows, so this line lands on row 25 at the lowest.
  screen.Locate(static_cast<int>(rows.size()) + 1, 1);
  screen.Print(NumberForm(count) + " kolek.");
  screen.Print("   znak: " + std::to_string(m.across) + " S1 x " +
               std::to_string(m.down) +
               " P   . brak  \u2591\u2592\u2593\u2588 coraz gesciej");
}

}  // namespace

// Counts cells, not methods: a cell with five pairs adds 1, and a cell whose first pair is empty
// adds nothing.
int32_t CountFilledCells(const KnowledgeBase& kb) {
  int32_t count = 0;
  ForEachFilledCell(kb, [&](int, int) { ++count; });
  return count;
}

PlotBins BinsFor(const KnowledgeBase& kb, int width, int height) {
  PlotBins b;
  b.extent = ScaleFor(kb).extent;
  // For 1000 substances on 640 by 480 pixels, across is 2 and down is 3.
  b.across = std::max(1, CeilDiv(b.extent, std::max(1, width)));
  b.down = std::max(1, CeilDiv(b.extent, std::max(1, height)));
  return b;
}

void DrawReactionTable(const KnowledgeBase& kb, Framebuffer& fb) {
  if (kb.MaxMain > kSixteenBitMaxMain) {
    // One pixel per bin of first substrates (across) and products (down).
    const PlotBins b = BinsFor(kb, fb.width(), fb.height());
    ForEachFilledCell(kb, [&](int s1, int p) {
      if (s1 > b.extent || p > b.extent) return;
      // Filled cells of one bin set the same pixel: with across 2, first substrates 3 and 4 both
      // fall in column 1.
      fb.SetPixel((s1 - 1) / b.across, (p - 1) / b.down, kCircleColour);
    });
    return;
  }
  // The lines run at 5 * i + 3, between the circle centres at 5 * i and 5 * i + 5. A height of 480
  // stops them at i = 95.
  for (int i = 1; i <= kb.MaxMain && 5 * i + 3 < fb.height(); ++i) {
    fb.Line(0, 5 * i + 3, fb.width() - 1, 5 * i + 3, kGridColour);
  }
  ForEachFilledCell(
      kb, [&](int s1, int p) { fb.Circle(5 * s1, 5 * p, 2.5, kCircleColour); });
}

std::vector<std::string> TextMapRows(const KnowledgeBase& kb) {
  const MapScale m = ScaleFor(kb);
  const int cols = CeilDiv(m.extent, m.across);
  const int rows = CeilDiv(m.extent, m.down);
  std::vector<int> filled(static_cast<size_t>(cols) * rows, 0);
  ForEachFilledCell(kb, [&](int s1, int p) {
    if (s1 > m.extent || p > m.extent) return;
    // The blocks are stored row by row: with 67 columns, across 3 and down 9, the cell (5, 12)
    // falls in row 1, column 1, index 68.
    ++filled[static_cast<size_t>((p - 1) / m.down) * cols +
             (s1 - 1) / m.across];
  });
  std::vector<std::string> out(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    // The last block of a row or column may cover fewer substances.
    const int height = std::min(m.down, m.extent - r * m.down);
    for (int c = 0; c < cols; ++c) {
      const int width = std::min(m.across, m.extent - c * m.across);
      // Dividing by the real block size keeps the edge from looking too thin. At extent 200 the
      // last block covers 2 by 2 cells, so one filled cell is a quarter and gets code 178; over 27
      // cells it would get 177.
      out[r] +=
          Shade(filled[static_cast<size_t>(r) * cols + c], width * height);
    }
  }
  return out;
}

void ReactionTablePlot(Session& s) {
  const int32_t count = CountFilledCells(s.kb);
  if (s.io.ShowsPixels()) {
    ShowPixels(s, count);
  } else {
    ShowTextMap(s, count);
  }
  // The wait comes before the return to text mode, which would otherwise replace the picture
  // before it could be read.
  WaitKeyOrQuit(s.io, s.MenuKey);
  s.io.display().SetMode(VideoMode::kText);
}

}  // namespace kompendium
