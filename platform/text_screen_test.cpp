/*
 * Checks the printing rules by driving a fresh 25-row screen through its public calls and reading
 * back cursor, characters and attributes. The cases centre on the edges: column 80, the last row
 * and the last print zone, where a wrap, a line end or a scroll could happen once too often or too
 * early. Number form and ASCII upper-casing are checked here too.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

namespace kompendium {
namespace {

TEST(TextScreenTest, EightyCharactersThenLineEndFillExactlyOneRow) {
  TextScreen s;
  s.Locate(2, 1);
  s.PrintLine(std::string(80, 'x'));
  // Row 4 would mean that the full row and the line end had each moved the cursor down.
  EXPECT_EQ(s.CursorRow(), 3);
  EXPECT_EQ(s.CursorCol(), 1);
  EXPECT_EQ(s.RowText(2), std::string(80, 'x'));
  EXPECT_EQ(s.RowText(3), std::string(80, ' '));
}

TEST(TextScreenTest, WrapIsDeferredUntilTheNextCharacter) {
  TextScreen s;
  s.Locate(1, 79);
  // The "a" goes to column 79 and the "b" to 80, which sets the pending wrap.
  s.Print("ab");
  EXPECT_TRUE(s.wrap_pending());
  EXPECT_EQ(s.CursorRow(), 1);
  EXPECT_EQ(s.CursorCol(), 80);
  s.Print("c");
  EXPECT_EQ(s.CharAt(2, 1), 'c');
  EXPECT_EQ(s.CursorCol(), 2);
}

TEST(TextScreenTest, LastCellOfLastRowDoesNotScrollButALineEndDoes) {
  TextScreen s;
  s.Locate(1, 1);
  s.Print("top");
  s.Locate(25, 1);
  s.Print(std::string(80, 'z'));
  EXPECT_EQ(s.RowText(1).substr(0, 3), "top");
  EXPECT_EQ(s.CursorRow(), 25);
  s.NewLine();
  EXPECT_EQ(s.RowText(24), std::string(80, 'z'));
  EXPECT_EQ(s.RowText(25), std::string(80, ' '));
  // The line end pushed "top" off the grid, as row 2 moved into row 1.
  EXPECT_EQ(s.RowText(1).substr(0, 3), "   ");
}

TEST(TextScreenTest, PrintZonesAndNumberForm) {
  struct Case {
    int start_col;
    int zone_col;
  };
  // Starts at both ends of a zone and inside it; a start on a zone's first column must move to the
  // next zone, as 15 to 29.
  for (Case c : {Case{1, 15}, Case{2, 15}, Case{15, 29}, Case{21, 29},
                 Case{56, 57}, Case{70, 71}}) {
    TextScreen s;
    s.Locate(3, c.start_col);
    s.NextZone();
    EXPECT_EQ(s.CursorCol(), c.zone_col) << "from column " << c.start_col;
    EXPECT_EQ(s.CursorRow(), 3);
  }
  TextScreen s;
  s.Locate(3, 71);
  s.NextZone();
  EXPECT_EQ(s.CursorRow(), 4);
  EXPECT_EQ(s.CursorCol(), 1);
  EXPECT_EQ(NumberForm(120), " 120 ");
  EXPECT_EQ(NumberForm(0), " 0 ");
  EXPECT_EQ(NumberForm(-5), "-5 ");
}

TEST(TextScreenTest, AttributesAreReadBack) {
  TextScreen s;
  s.SetColor(14, 1);
  s.Locate(5, 10);
  s.Print("A");
  // Background 1 in the high nibble and foreground 14 in the low one give 0x1E; the next cell
  // keeps the default.
  EXPECT_EQ(s.AttrAt(5, 10), 0x1E);
  EXPECT_EQ(s.AttrAt(5, 11), 0x07);
  s.SetColor(15);
  EXPECT_EQ(s.fg(), 15);
  EXPECT_EQ(s.bg(), 1);
}

TEST(TextScreenTest, UpperCasingChangesOnlyAsciiLetters) {
  // The byte 0x82 lies outside a to z and must pass unchanged.
  EXPECT_EQ(UpperAscii("kwas 2-aminobenzoesowy \x82"),
            "KWAS 2-AMINOBENZOESOWY \x82");
}

TEST(TextScreenTest, CharacterAfterAFullLastRowScrollsFirst) {
  TextScreen s;
  s.Locate(25, 1);
  s.Print(std::string(80, 'z'));
  s.Print("q");
  EXPECT_EQ(s.RowText(24), std::string(80, 'z'));
  EXPECT_EQ(s.CharAt(25, 1), 'q');
  EXPECT_EQ(s.CursorRow(), 25);
  EXPECT_EQ(s.CursorCol(), 2);
}

TEST(TextScreenTest, ZoneMovesPrintBlanksInTheCurrentColoursAndEndRows) {
  TextScreen s;
  s.Locate(2, 1);
  s.Print("x");
  s.SetColor(14, 1);
  s.NextZone();
  EXPECT_EQ(s.AttrAt(2, 2), 0x1E);
  EXPECT_EQ(s.AttrAt(2, 14), 0x1E);
  // The blanks stop at column 14; the zone's first cell is left for the next print.
  EXPECT_EQ(s.AttrAt(2, 15), 0x07);
  // A zone move while the wrap is pending only ends the row.
  s.Locate(3, 1);
  s.Print(std::string(80, '-'));
  s.NextZone();
  EXPECT_EQ(s.CursorRow(), 4);
  EXPECT_EQ(s.CursorCol(), 1);
  // Numbers in zones, as the listings print them.
  s.Locate(5, 1);
  s.PrintNumber(7);
  s.NextZone();
  s.PrintNumber(-120);
  // " 7 " takes columns 1 to 3, blanks run to 14, and "-120 " starts at 15.
  EXPECT_EQ(s.RowText(5).substr(0, 20), " 7            -120  ");
}

TEST(TextScreenTest, ClearFillsWithTheCurrentBackground) {
  TextScreen s;
  s.Print("abc");
  s.SetColor(15, 1);
  s.Clear();
  EXPECT_EQ(s.CharAt(1, 1), ' ');
  EXPECT_EQ(s.AttrAt(25, 80), 0x1F);
  EXPECT_EQ(s.CursorRow(), 1);
  EXPECT_EQ(s.CursorCol(), 1);
}

}  // namespace
}  // namespace kompendium
