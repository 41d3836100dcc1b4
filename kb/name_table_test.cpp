#include "kb/name_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kb/name_index.h"

namespace kompendium {
namespace {

// The names a table shows, and an index that refers to the same bytes,
// stay valid in a copy after the table it was copied from, the file text
// and the strings they came from are gone.
TEST(NameTableTest, CopiesKeepTheBytesTheirViewsShow) {
  auto table = std::make_unique<NameTable>();
  table->assign(4);
  FileBytes text(std::string_view("alfa\r\nbeta\r\n"));
  table->Adopt(text);
  table->SetKept(1, text.view().substr(0, 4));
  table->Decoded().push_back(std::string("żółć, a decoded name"));
  table->SetKept(2, table->Decoded().back());
  {
    const std::string gone = "gamma, set by a tool";
    (*table)[3] = gone;
  }
  NameIndex index;
  for (size_t k = 1; k <= 3; ++k) {
    const std::string_view name = (*table)[k];
    index.AddKept(name, NameIndex::Hash(name), static_cast<int32_t>(k));
  }
  const NameTable copy = *table;
  table.reset();
  text = FileBytes();

  EXPECT_EQ(copy[0], "");
  EXPECT_EQ(copy[1], "alfa");
  EXPECT_EQ(copy[2], "żółć, a decoded name");
  EXPECT_EQ(copy[3], "gamma, set by a tool");
  EXPECT_EQ(index.Find("alfa"), 1);
  EXPECT_EQ(index.Find("żółć, a decoded name"), 2);
  EXPECT_EQ(index.Find("gamma, set by a tool"), 3);
  EXPECT_EQ(index.Find("beta"), 0);
}

// Kept names and copied ones live side by side in one index; the first
// listing of a name wins whichever way it was added.
TEST(NameTableTest, IndexTakesKeptAndCopiedNamesAlike) {
  const std::string text = "woda etanol woda";
  NameIndex index;
  index.AddKept(std::string_view(text).substr(0, 4), NameIndex::Hash("woda"),
                1);
  index.Add("etanol", 2);
  index.AddKept(std::string_view(text).substr(12, 4), NameIndex::Hash("woda"),
                3);
  index.Add("etanol", 4);
  EXPECT_EQ(index.Find("woda"), 1);
  EXPECT_EQ(index.Find("etanol"), 2);
  EXPECT_EQ(index.Find("wod"), 0);
}

TEST(NameTableTest, AssignEmptiesEveryEntry) {
  NameTable table;
  table.assign(3);
  table[1] = "x";
  table.assign(2);
  EXPECT_EQ(table.size(), 2u);
  EXPECT_EQ(table[1], "");
  EXPECT_THROW(table.at(2), std::out_of_range);
}

}  // namespace
}  // namespace kompendium
