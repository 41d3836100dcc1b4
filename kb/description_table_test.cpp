#include "kb/description_table.h"

#include <gtest/gtest.h>

#include <string>

namespace kompendium {
namespace {

// An entry copied from a view into the table itself, while the buffer grows
// under it many times, keeps the text: storing copies before the old buffer
// is freed.
TEST(DescriptionTableTest, TextStoredFromTheTableItselfSurvivesGrowth) {
  DescriptionTable table;
  table.assign(2001);
  table.Set(1, std::string(300, 'x') + "koniec");
  for (size_t n = 2; n < table.size(); ++n) table.Set(n, table[n - 1]);
  EXPECT_EQ(table[2000], std::string(300, 'x') + "koniec");
  EXPECT_EQ(table[0], "");
}

// Clearing the text stored last gives its bytes back, so the next text takes
// its place; clearing an earlier one empties only its entry.
TEST(DescriptionTableTest, ClearEmptiesTheEntryAndGivesBackTheLastText) {
  DescriptionTable table;
  table.assign(4);
  table.Set(1, "pierwszy");
  table.Set(2, "drugi");
  table.Clear(2);
  table.Set(3, "trzeci");
  table.Clear(1);
  EXPECT_EQ(table[1], "");
  EXPECT_EQ(table[2], "");
  EXPECT_EQ(table[3], "trzeci");

  DescriptionTable same;
  same.assign(4);
  same.Set(3, "trzeci");
  EXPECT_TRUE(table == same);
  same.Set(2, "inny");
  EXPECT_FALSE(table == same);
}

}  // namespace
}  // namespace kompendium
