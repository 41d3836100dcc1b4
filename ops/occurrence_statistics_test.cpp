/*
 * Checks the ranking, the printed table and the key waits of the occurrence statistics on a
 * headless console. Keys are queued before the call, and the queue's remainder shows how many
 * waits took place.
 */
#include "ops/occurrence_statistics.h"

#include <gtest/gtest.h>

#include "ops/query_fixture.h"
#include "platform/key_text.h"
#include "platform/program_end.h"

namespace kompendium {
namespace {

struct OccurrenceStatisticsTest : ::testing::Test {
  void SetUp() override {
    for (const char* name : {"woda", "benzen", "kwas 2,4-dichlorofenoksyoctowy",
                             "nitrobenzen", "anilina"}) {
      f.Main(name);
    }
    KnowledgeBase& kb = f.s.kb;
    // Totals: 3, 250 (more than 180), 3, 0, 7.
    kb.SubstrateCounts[1] = 1, kb.ProductCounts[1] = 2;
    kb.SubstrateCounts[2] = 200, kb.ProductCounts[2] = 50;
    kb.SubstrateCounts[3] = 3;
    kb.ProductCounts[5] = 7;
  }
  QueryFixture f;
};

// Substances 1 and 3 share the total 3 and stay in index order, while substance 4 with total 0 is
// still listed.
TEST_F(OccurrenceStatisticsTest,
       ListsEveryLoadedSubstanceOnceFromTheHighestTotal) {
  EXPECT_EQ(OccurrenceOrder(f.s.kb), (std::vector<int32_t>{2, 5, 1, 3, 4}));
  // One key for each of the five waits; a missing wait would leave a key in the queue.
  for (int i = 0; i < 5; ++i) f.io.Type("x");
  OccurrenceStatistics(f.s);
  EXPECT_EQ(f.io.keys_left(), 0u);
  EXPECT_EQ(
      f.Dump(),
      "Procedura podaje, ile razy dany surowiec wystepuje w bazie.\n"
      " Nazwa (sur1/prod)      Suma wystapien     SUBSTRAT:     PRODUKT:\n"
      "benzen                       250           200           50\n"
      "anilina                      7             0             7\n"
      "woda                         3             1             2\n"
      "kwas 2,4-dichlorofenoksyoctowy             3             3             "
      "0\n"
      "nitrobenzen                  0             0             0" +
          std::string(18, '\n'));
  // Two heading rows and five lines fill rows 1 to 7, and the two closing line ends move the
  // cursor from row 8 to row 10.
  EXPECT_EQ(f.io.screen().CursorRow(), 10);
}

TEST_F(OccurrenceStatisticsTest,
       WaitsAfterEveryLineAndLeavesTheLastKeyInMenuKey) {
  for (const char* key : {"a", "b", "c", "d"}) f.io.Type(key);
  // The fifth line has no key: the listing stops at its wait.
  EXPECT_THROW(OccurrenceStatistics(f.s), ScriptEnd);
  // Row 7 is the fifth line, so it was printed before its wait ran out of keys.
  EXPECT_EQ(f.io.screen().RowText(7).substr(0, 11), "nitrobenzen");

  for (const char* key : {"a", "b", "c", "d", "p"}) f.io.Type(key);
  OccurrenceStatistics(f.s);
  EXPECT_EQ(f.s.MenuKey, "p");

  f.io.Type("a");
  // ESC answers the second wait, so the listing ends with three substances unprinted.
  f.io.Type(kKeyEsc);
  EXPECT_THROW(OccurrenceStatistics(f.s), ProgramEnd);
  EXPECT_EQ(f.io.keys_left(), 0u);
}

TEST(OccurrenceStatisticsEmptyTest, NoSubstanceLeavesTheMenuKeyAsItWas) {
  QueryFixture f;
  f.s.MenuKey = "l";
  OccurrenceStatistics(f.s);
  EXPECT_EQ(f.s.MenuKey, "l");
  // With no substances the cursor goes from row 3, below the headings, to row 5 by the two closing
  // line ends.
  EXPECT_EQ(f.io.screen().CursorRow(), 5);
}

}  // namespace
}  // namespace kompendium
