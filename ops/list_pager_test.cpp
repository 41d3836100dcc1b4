#include "ops/list_pager.h"

#include <gtest/gtest.h>

#include "ops/query_fixture.h"
#include "platform/key_text.h"
#include "platform/program_end.h"

namespace kompendium {
namespace {

// Prints `n` listed lines under a heading, as a listing does.
void ListLines(QueryFixture& f, int n) {
  TextScreen& screen = f.io.screen();
  screen.PrintLine("heading");
  f.s.ListLineCounter = 2;
  for (int i = 1; i <= n; ++i) {
    screen.PrintLine("line " + std::to_string(i));
    AdvanceListLine(f.s);
  }
}

TEST(ListPagerTest,
     WaitsAfterTheTwentySecondLineAndBlanksRowsTwoToTwentyThree) {
  QueryFixture f;
  TextScreen& screen = f.io.screen();
  screen.Locate(25, 1);
  screen.Print("bottom row stays");
  screen.Locate(1, 1);
  // Without a key the pager blocks at the 22nd line: the page is full.
  EXPECT_THROW(ListLines(f, 22), ScriptEnd);
  EXPECT_EQ(screen.RowText(23).substr(0, 8), "line 22 ");
  EXPECT_EQ(f.io.waits(), 1);

  QueryFixture g;
  g.io.Type("x");
  g.io.screen().Locate(25, 1);
  g.io.screen().Print("bottom row stays");
  g.io.screen().Locate(1, 1);
  ListLines(g, 23);
  EXPECT_EQ(g.io.keys_left(), 0u);
  EXPECT_EQ(g.Dump(),
            "heading\nline 23" + std::string(23, '\n') + "bottom row stays");
  EXPECT_EQ(g.s.ListLineCounter, 3);
  EXPECT_EQ(g.io.screen().CursorRow(), 3);
  EXPECT_EQ(g.io.screen().CursorCol(), 1);
}

TEST(ListPagerTest, CountsCallsNotRowsAndGoesOnFromAnyStartingValue) {
  QueryFixture f;
  f.s.ListLineCounter = 20;
  for (int i = 0; i < 3; ++i) AdvanceListLine(f.s);
  EXPECT_EQ(f.s.ListLineCounter, 23);
  EXPECT_EQ(f.io.waits(), 0);
  f.io.Type(kKeyEsc);
  // ESC at the page wait ends the program.
  EXPECT_THROW(AdvanceListLine(f.s), ProgramEnd);
  EXPECT_EQ(f.io.keys_left(), 0u);
}

}  // namespace
}  // namespace kompendium
