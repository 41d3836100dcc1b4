#include "kb/reaction_table.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kompendium {
namespace {

// A table made at once finds every cell given, in any row: rows before the
// first cell, between cells and after the last one stay empty. Also made
// in parts (a thousand rows of cells), where the rows' beginnings are
// worked out part by part.
TEST(ReactionTableTest, CellsMadeAtOnceAreFoundInTheirRows) {
  for (const int rows : {1, 3000}) {
    SparseReactionTable table;
    const int max_main = 2 * rows + 5;
    table.Create(max_main, 40);
    std::vector<SparseReactionTable::CellRun> cells;
    UnclearedVector<int32_t> slots;
    // Rows 3, 5, 7, ...: products 2 and 4 (one pair each).
    for (int r = 0; r < rows; ++r) {
      for (const int p : {2, 4}) {
        cells.push_back({3 + 2 * r, p, 1});
        slots.push_back(1);
        slots.push_back(static_cast<int32_t>(cells.size()));
      }
    }
    table.Assign(cells, std::move(slots));
    ASSERT_EQ(table.cell_count(), cells.size());
    for (int s1 = 0; s1 <= max_main; ++s1) {
      for (int p = 0; p <= 5; ++p) {
        const bool stored =
            s1 >= 3 && s1 % 2 == 1 && s1 < 3 + 2 * rows && (p == 2 || p == 4);
        const int32_t cell = table.Find(s1, p);
        ASSERT_EQ(cell >= 0, stored) << s1 << "," << p;
        if (stored) {
          EXPECT_EQ(table.CellS1(cell), s1);
          EXPECT_EQ(table.CellP(cell), p);
          EXPECT_EQ(table.PairOf(cell, 1).description, cell + 1);
        }
      }
    }
  }
}

}  // namespace
}  // namespace kompendium
