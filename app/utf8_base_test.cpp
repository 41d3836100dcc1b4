// The UTF-8 example base (data/examples/utf8: the bundled base converted,
// with names in Polish and Greek letters and one longer than the chooser's
// width with a Polish letter at the cut): it loads to the same table as the
// bundled code page 437 base, and the chooser, the queries and a route show
// its names right, in the text mode and drawn in pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_test_support.h"
#include "app/startup.h"
#include "ops/product_query.h"
#include "platform/bitmap_font.h"
#include "platform/headless_console.h"
#include "platform/key_text.h"
#include "route/shortest_route.h"
#include "ui/list_chooser.h"
#include "ui/session.h"

namespace kompendium {
namespace {

using app_testing::FixedMemory;

const std::string kLongName =
    "kwas 2-amino-3-(4-hydroksyfenylo)-żółtawy propanian";

// Rows `first` to `last` of the screen in UTF-8, trailing blanks cut.
std::string Rows(const TextScreen& screen, int first, int last) {
  std::string out;
  for (int r = first; r <= last; ++r) {
    std::string row = screen.RowUtf8(r);
    row.erase(row.find_last_not_of(' ') + 1);
    out += row + (r < last ? "\n" : "");
  }
  return out;
}

struct Loaded {
  explicit Loaded(const std::filesystem::path& folder,
                  std::optional<TextEncoding> encoding = {}) {
    s.kb.Folder = folder;
    s.kb.FileEncoding = encoding;
    io.Type("k");  // the key at the start screen
    RunStartup(s, FixedMemory);
  }
  HeadlessConsole io;
  Session s{io};
};

TEST(Utf8BaseTest, LoadsToTheTableOfTheCodePageBase) {
  Loaded utf8(testing_support::SourcePath("data/examples/utf8"));
  Loaded named(testing_support::SourcePath("data/examples/utf8"),
               TextEncoding::kUtf8);
  Loaded cp437(testing_support::SourcePath("data"));
  const KnowledgeBase& u = utf8.s.kb;
  const KnowledgeBase& c = cp437.s.kb;
  EXPECT_EQ(u.SubstanceListEncoding, TextEncoding::kUtf8);
  EXPECT_EQ(u.ReactionBaseEncoding, TextEncoding::kUtf8);
  EXPECT_EQ(c.ReactionBaseEncoding, TextEncoding::kCp437);
  EXPECT_EQ(u.MainCount, c.MainCount + 9);
  EXPECT_EQ(u.AuxCount, c.AuxCount + 2);
  EXPECT_EQ(u.BaseMethodCount, c.BaseMethodCount + 5);
  EXPECT_EQ(named.s.kb.MainNames, u.MainNames);
  EXPECT_EQ(named.s.kb.Descriptions, u.Descriptions);
  EXPECT_EQ(u.MainNames[static_cast<size_t>(c.MainCount) + 5], kLongName);
  // Every method of the code page 437 base, in the same pairs, with the same
  // names and descriptions.
  c.ReactionTable.ForEachCell([&](int s1, int p, int32_t cell) {
    for (const NumberedPair& n : c.ReactionTable.Pairs(cell, PairWalk::kAll)) {
      const MethodPair mine = u.ReactionTable.Pair(s1, p, n.number);
      ASSERT_EQ(u.NameOfCode(mine.second_substrate),
                c.NameOfCode(n.pair.second_substrate));
      ASSERT_EQ(u.DescriptionOf(mine.description),
                c.DescriptionOf(n.pair.description));
    }
  });
  // Nothing reported while loading.
  EXPECT_EQ(utf8.io.screen().DumpUtf8().find('*'), std::string::npos);
}

class Utf8ScreensTest : public testing::Test {
 protected:
  Utf8ScreensTest()
      : base_(testing_support::SourcePath("data/examples/utf8")) {}
  Session& s() { return base_.s; }
  HeadlessConsole& io() { return base_.io; }
  int Code(const std::string& name) { return s().kb.MainIndex.Find(name); }
  Loaded base_;
};

TEST_F(Utf8ScreensTest, ChooserCutsTheLongNameAfterItsPolishLetter) {
  io().screen().Clear();
  io().Type(ExtendedKey(scan::kEnd));
  io().Type(kKeyEsc);
  ChooseFromList(io(), s().kb.MainNames.views(), s().kb.MainCount, 21, 35, 1, 2,
                 s().kb.SelectionMarks);
  EXPECT_EQ(Rows(io().screen(), 15, 24),
            "║β-karoten                          ║\n"
            "║kwas α-ketoglutarowy               ║\n"
            "║γ-butyrolakton                     ║\n"
            "║δ-walerolakton                     ║\n"
            "║kwas 2-amino-3-(4-hydroksyfenylo)-ż║\n"
            "║łańcuch polifenolowy               ║\n"
            "║węglan wapnia źródlany             ║\n"
            "║wyciąg z pąków sosny               ║\n"
            "║olejek świerkowy                   ║\n"
            "╚═══════════════════════════════════╝");
}

TEST_F(Utf8ScreensTest, QueriesAndARouteUpperCaseEveryLetter) {
  io().screen().Clear();
  s().ProductCode = static_cast<SubstanceCode>(Code("łańcuch polifenolowy"));
  s().ProductName = "łańcuch polifenolowy";
  s().ListLineCounter = 2;
  ShowProductMethods(s());
  EXPECT_EQ(Rows(io().screen(), 1, 3),
            "produkt   >ŁAŃCUCH POLIFENOLOWY<   mozna zsyntezowac metodami:\n"
            "KWAS 2-AMINO-3-(4-HYDROK▒Sprzęganie utleniające, FeCl3 w "
            "dichlorometanie.\n");

  io().screen().Clear();
  s().Substrate1Code = static_cast<SubstanceCode>(Code("β-karoten"));
  s().Substrate1Name = "β-karoten";
  s().ProductCode = static_cast<SubstanceCode>(Code("δ-walerolakton"));
  s().ProductName = "δ-walerolakton";
  s().ListLineCounter = 2;
  ShowShortestRoute(s());
  ASSERT_EQ(s().RouteFound, 1);
  EXPECT_EQ(
      Rows(io().screen(), 1, 7),
      "Β-KAROTEN->Δ-WALEROLAKTON\n"
      "Poszukiwanie drogi dla 1  poziomow zakonczone porazka.\n"
      "Poszukiwanie drogi dla 2  poziomow zakonczone porazka.\n"
      " 3 Β-KAROTEN+tlen->KWAS Α-KETOGLUT▒Utlenianie ozonem w temperaturze "
      "-78 C; żół\n"
      " 2 KWAS Α-KETOGLUTAROWY+wodor->Γ-B▒Dekarboksylacja i redukcja; "
      "katalizator Pd,\n"
      " 1 Γ-BUTYROLAKTON+KWAS 2-AMINO-3-(4-HYDROKSYFENYLO)-ŻÓŁTAWY "
      "PROPANIAN->Δ-WALEROL\n"
      "AKTON                             ▒Rozszerzenie pierścienia; wydajność "
      "około 4");
}

// The same window drawn in the 640x480 mode: every cell's pixels are the
// glyph of its character, the Polish and Greek letters included.
TEST_F(Utf8ScreensTest, PixelModeDrawsTheLettersGlyphs) {
  Display& display = io().display();
  display.SetMode(VideoMode::kVga640x480);
  io().Type(ExtendedKey(scan::kEnd));
  io().Type(kKeyEsc);
  ChooseFromList(io(), s().kb.MainNames.views(), s().kb.MainCount, 21, 35, 1, 2,
                 s().kb.SelectionMarks);
  const BitmapFont& font = Font8x16();
  int beyond_ascii = 0;
  for (int row = 2; row <= 24; ++row) {
    for (int col = 1; col <= 37; ++col) {
      const Cell& cell = display.text.At(row, col);
      const uint16_t glyph = GlyphIndex(cell.ch);
      ASSERT_NE(glyph, '?') << row << "," << col;
      if (cell.ch >= 0x80 && cell.ch < 0x2500) ++beyond_ascii;
      for (int y = 0; y < font.height(); ++y) {
        for (int x = 0; x < 8; ++x) {
          const bool lit = font.Row(glyph, y) & (0x80 >> x);
          ASSERT_EQ(display.fb.Pixel((col - 1) * 8 + x,
                                     (row - 1) * font.height() + y),
                    lit ? cell.attr & 15 : (cell.attr >> 4) & 7)
              << row << "," << col;
        }
      }
    }
  }
  // β α γ δ ż ł ń ę ź ó ą ą ó ś in the window.
  EXPECT_EQ(beyond_ascii, 14);
}

}  // namespace
}  // namespace kompendium
