// The reaction-table plot (key W): one circle for every (first substrate,
// product) cell whose first pair holds a method, on a grid of horizontal
// lines, with the number of circles.
#ifndef KOMPENDIUM_OPS_REACTION_TABLE_PLOT_H_
#define KOMPENDIUM_OPS_REACTION_TABLE_PLOT_H_

#include <cstdint>
#include <vector>

#include "ui/session.h"

namespace kompendium {

// The colour of the circles: the drawing colour of the graphics mode when
// none is set, its highest index (white in the default palette).
inline constexpr uint8_t kCircleColour = 15;
// The colour of the grid lines (light grey in the default palette).
inline constexpr uint8_t kGridColour = 7;

// The number of cells (S1, P), 1 <= S1, P <= MaxMain, whose first pair
// holds a second substrate above 0. Later pairs do not count: a cell whose
// first pair was blocked is empty here.
int32_t CountFilledCells(const KnowledgeBase& kb);

// How a table beyond the 16-bit limits is binned into the pixels: the
// substances 1..extent (MainCount, or the highest index of a filled cell if
// that is higher), `across` first substrates to a pixel column and `down`
// products to a pixel row, so that they fit `width` x `height` pixels.
struct PlotBins {
  int extent = 1;
  int across = 1;
  int down = 1;
};
PlotBins BinsFor(const KnowledgeBase& kb, int width, int height);

// The picture in the 640x480 framebuffer. Within the 16-bit limits (MaxMain
// at most 9999): grid lines at y = 5i + 3 for i = 1..MaxMain in kGridColour
// and a circle of radius 2.5 at (5 S1, 5 P) for every filled cell in
// kCircleColour, both clipped at the screen's edges (lines and circles
// wholly off the screen cost nothing). Beyond them: no grid, and the pixel
// of a bin (BinsFor) in kCircleColour when any cell of the bin is filled.
void DrawReactionTable(const KnowledgeBase& kb, Framebuffer& fb);

// A text map of the filled cells for terminals that show no pixels: every
// character stands for a block of first substrates (across) and products
// (down), so that the substances 1..N fit 80 columns and 24 rows, N being
// MainCount or the highest index of a filled cell if that is higher. A
// block without filled cells is '.', one with filled cells a shade
// character whose darkness grows with the share of its cells that are
// filled. Returns the rows of the map
// (code page 437 codes, one byte per block).
std::vector<std::string> TextMapRows(const KnowledgeBase& kb);

// The menu operation. With pixels: the 640x480 mode with the 80x60 text
// layout, the picture, the count at row 57, column 65 followed by
// " kolek.", a key wait into MenuKey (ESC ends the program) and back to the
// text mode. Without pixels: the same on the text screen as the text map,
// the count line under it with the map's scale, the key wait and a fresh
// text screen.
void ReactionTablePlot(Session& s);

}  // namespace kompendium

#endif  // KOMPENDIUM_OPS_REACTION_TABLE_PLOT_H_
