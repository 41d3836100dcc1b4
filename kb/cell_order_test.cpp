#include "kb/cell_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace kompendium {
namespace {

struct Cell {
  int32_t s1;
  int32_t p;
};

// The items in cell order as a stable sort gives it.
std::vector<uint32_t> Sorted(const std::vector<Cell>& cells) {
  std::vector<uint32_t> items(cells.size());
  for (uint32_t i = 0; i < items.size(); ++i) items[i] = i;
  std::stable_sort(items.begin(), items.end(), [&](uint32_t a, uint32_t b) {
    return cells[a].s1 < cells[b].s1 ||
           (cells[a].s1 == cells[b].s1 && cells[a].p < cells[b].p);
  });
  return items;
}

std::vector<uint32_t> Ordered(const std::vector<Cell>& cells,
                              int32_t max_code) {
  const UnclearedVector<CellOrdered> order = CellOrder(
      cells.size(), max_code, [&](uint32_t i) { return cells[i].s1; },
      [&](uint32_t i) { return cells[i].p; });
  std::vector<uint32_t> items;
  for (size_t k = 0; k < order.size(); ++k) {
    const CellOrdered& o = order[k];
    EXPECT_EQ(o.s1, cells[o.item].s1);
    EXPECT_EQ(o.p, cells[o.item].p);
    items.push_back(o.item);
  }
  return items;
}

// Batches small enough for one pass and large enough to be ordered in
// parts, with few codes (many items of one cell, whose order must stay)
// and many; given in order already, and in order but for two items that a
// boundary between parts may separate.
TEST(CellOrderTest, OrdersLikeAStableSortInOnePartAndInParts) {
  std::mt19937 random(18);
  for (const size_t n : {size_t{0}, size_t{1}, size_t{5000}, size_t{400000}}) {
    for (const int32_t max_code : {3, 300000}) {
      std::uniform_int_distribution<int32_t> code(0, max_code);
      std::vector<Cell> cells(n);
      for (Cell& c : cells) c = {code(random), code(random)};
      EXPECT_EQ(Ordered(cells, max_code), Sorted(cells))
          << n << " items, codes to " << max_code;

      std::vector<Cell> in_order = cells;
      std::sort(in_order.begin(), in_order.end(), [](Cell a, Cell b) {
        return a.s1 < b.s1 || (a.s1 == b.s1 && a.p < b.p);
      });
      EXPECT_EQ(Ordered(in_order, max_code), Sorted(in_order)) << n;
      for (const size_t at : {n / 2, n / 3, n / 7}) {
        if (at == 0 || at >= n) continue;
        std::vector<Cell> swapped = in_order;
        std::swap(swapped[at - 1], swapped[at]);
        EXPECT_EQ(Ordered(swapped, max_code), Sorted(swapped))
            << n << " items, swapped at " << at;
      }
    }
  }
}

}  // namespace
}  // namespace kompendium
