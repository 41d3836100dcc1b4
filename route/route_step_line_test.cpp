/*
 * Checks the printed step line against whole screen rows. Each case fills a new fixture with its
 * substances, stores two methods in one cell, prints the second at level 4, then compares the rows
 * and the final cursor position.
 */
#include "route/route_step_line.h"

#include <gtest/gtest.h>

#include "ops/query_fixture.h"

namespace kompendium {
namespace {

// Each case prints one step line on a cleared screen; `rows` are the first
// rows expected, trailing blanks removed.
struct StepLineCase {
  const char* what;
  std::string first, second, product;
  bool second_is_aux;
  std::string description;
  std::vector<std::string> rows;
};

TEST(RouteStepLineTest, LayoutOfTheStepLine) {
  const std::string long_text(50, 'x');
  const std::string mark = "\xB1";
  // The blanks follow from the column mark at 35. " 4 ALKOHOL+Pd/C->KETON" takes 22 characters, so
  // 12 blanks come before the mark. In the wrapping case the text has 49 characters before the
  // product, so 31 of its 40 letters fit in row 1, and 9 letters and 25 blanks lead to the mark in
  // row 2.
  const StepLineCase cases[] = {
      {"auxiliary name as stored, main names upper-cased, cut to 43",
       "alkohol",
       "Pd/C",
       "keton",
       true,
       "abcdefghij" + long_text,
       {" 4 ALKOHOL+Pd/C->KETON" + std::string(12, ' ') + mark +
        ("abcdefghij" + long_text).substr(0, 43)}},
      {"main second substrate upper-cased",
       "a-b",
       "c_d",
       "e",
       false,
       "opis",
       {" 4 A-B+C_D->E" + std::string(21, ' ') + mark + "opis"}},
      {"names past column 35 are overwritten; their tail stays behind a "
       "short description",
       std::string(20, 'p'),
       std::string(20, 'q'),
       std::string(20, 'r'),
       false,
       "ab",
       {" 4 " + std::string(20, 'P') + "+" + std::string(10, 'Q') + mark +
        "ab" + std::string(7, 'Q') + "->" + std::string(20, 'R')}},
      {"names that wrap past column 80 put the mark on the next row",
       std::string(40, 'p'),
       "h2o",
       std::string(40, 'r'),
       true,
       "opis",
       {" 4 " + std::string(40, 'P') + "+h2o->" + std::string(31, 'R'),
        std::string(9, 'R') + std::string(25, ' ') + mark + "opis"}},
  };
  for (const StepLineCase& c : cases) {
    SCOPED_TRACE(c.what);
    QueryFixture f;
    const SubstanceCode g = f.Main(c.first);
    const SubstanceCode x = f.Main(c.product);
    const SubstanceCode s2 =
        c.second_is_aux ? f.Aux(c.second) : f.Main(c.second);
    // A first method in the same cell, so that a line printed without regard to the step's pair
    // number would show "inna" and fail.
    f.Pair(g, x, s2, "inna");
    const int32_t pair = f.Pair(g, x, s2, c.description);
    PrintRouteStepLine(f.s, 4, RouteStep{g, x, pair});
    const TextScreen& screen = f.io.screen();
    for (size_t r = 0; r < c.rows.size(); ++r) {
      std::string row = screen.RowText(static_cast<int>(r) + 1);
      // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the row becomes
      // empty.
      row.erase(row.find_last_not_of(' ') + 1);
      EXPECT_EQ(row, c.rows[r]) << "row " << r + 1;
    }
    // The line is ended: the cursor stands at column 1 below it.
    EXPECT_EQ(screen.CursorRow(), static_cast<int>(c.rows.size()) + 1);
    EXPECT_EQ(screen.CursorCol(), 1);
  }
}

}  // namespace
}  // namespace kompendium
