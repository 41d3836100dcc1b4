#include "ops/product_query.h"

#include <gtest/gtest.h>

#include "ops/query_fixture.h"
#include "platform/key_text.h"
#include "platform/program_end.h"

namespace kompendium {
namespace {

TEST(ProductQueryTest, ListsEveryPairOfEveryFirstSubstrateInOneLineEach) {
  QueryFixture f;
  const SubstanceCode acid = f.Main("kwas octowy");
  const SubstanceCode ester = f.Main("octan etylu");
  const SubstanceCode ethanol = f.Main("etanol");
  const SubstanceCode chloride = f.Main("chlorek acetylu");
  const SubstanceCode long_name = f.Main("2-metylo-1,3-dioksolan-4-on");
  const SubstanceCode sulfuric = f.Aux("kwas siarkowy (stez.)");
  // Two main substrates: stored under each of them.
  f.Method(acid, ester, ethanol,
           "Estryfikacja Fischera, wrzenie z nadmiarem alkoholu");
  // An auxiliary second substrate: stored once.
  f.Method(chloride, ester, sulfuric,
           "Acylowanie alkoholu chlorkiem kwasowym w obecnosci zasady, "
           "0 C, potem temperatura pokojowa");
  // A blocked pair does not hide the pairs behind it.
  const int32_t blocked = f.Pair(ethanol, ester, sulfuric, "zablokowana");
  f.Pair(ethanol, ester, sulfuric, "po blokadzie");
  f.Block(ethanol, ester, blocked);
  // The names pass column 25 and are covered by the mark and the text.
  f.Pair(long_name, ester, ethanol, "krotki");
  f.Pair(acid, acid, ethanol, "inny produkt");

  f.io.screen().PrintLine("naglowek");
  ListMethodsForProduct(f.s, ester);

  EXPECT_EQ(f.Dump(),
            "naglowek\n"
            "KWAS OCTOWY+ETANOL      \u2592Estryfikacja Fischera, wrzenie z "
            "nadmiarem alkoholu\n"
            "ETANOL+KWAS OCTOWY      \u2592Estryfikacja Fischera, wrzenie z "
            "nadmiarem alkoholu\n"
            "ETANOL+kwas siarkowy (st\u2592po blokadzie\n"
            "CHLOREK ACETYLU+kwas sia\u2592Acylowanie alkoholu chlorkiem "
            "kwasowym w obecnosci za\n"
            "2-METYLO-1,3-DIOKSOLAN-4\u2592krotkiNOL\n" +
                std::string(18, '\n'));
  EXPECT_EQ(f.io.screen().CharAt(2, 25), 177);
  EXPECT_EQ(f.s.ListLineCounter, 7);
}

TEST(ProductQueryTest,
     ExactlyTwentyTwoMethodsWaitAfterTheLastAndLeaveAnEmptyPage) {
  QueryFixture f;
  f.FillMainTo(23);
  for (SubstanceCode s1 = 2; s1 <= 23; ++s1) f.Pair(s1, 1, s1, "opis");
  f.s.ProductCode = 1;
  f.s.ProductName = "filler 1";

  // No key: the query blocks at the page wait after the 22nd line.
  EXPECT_THROW(ShowProductMethods(f.s), ScriptEnd);
  EXPECT_EQ(f.io.screen().RowText(23).substr(0, 20), "FILLER 23+FILLER 23 ");

  f.io.Type("x");
  ShowProductMethods(f.s);
  EXPECT_EQ(f.io.keys_left(), 0u);
  EXPECT_EQ(f.Dump(), "produkt   >FILLER 1<   mozna zsyntezowac metodami:" +
                          std::string(24, '\n'));
  EXPECT_EQ(f.io.screen().CursorRow(), 2);
}

TEST(ProductQueryTest, AsksThroughTheChooserAndKeepsTheMenuKey) {
  QueryFixture f;
  f.FillMainTo(21);
  f.Pair(3, 2, 4, "metoda");
  f.s.MenuKey = kKeyEnter;
  f.io.Type(ExtendedKey(scan::kDown));
  f.io.Type(kKeyEnter);  // marks entry 2
  f.io.Type(kKeyEsc);    // closes the chooser
  ProductQuery(f.s);
  EXPECT_EQ(f.s.ProductCode, 2);
  EXPECT_EQ(f.s.ChooserLayout.count, 21);
  EXPECT_EQ(f.s.MenuKey, kKeyEnter);
  EXPECT_EQ(f.Dump(),
            "produkt   >FILLER 2<   mozna zsyntezowac metodami:\n"
            "FILLER 3+FILLER 4       \u2592metoda" +
                std::string(23, '\n'));

  // Nothing chosen: the prompt's message and the query is abandoned.
  f.io.Type(kKeyEsc);
  EXPECT_THROW(ProductQuery(f.s), OperationAbandoned);
  EXPECT_EQ(f.io.screen().RowText(5).substr(39, 20), "Zaden nie wybrany!  ");
}

}  // namespace
}  // namespace kompendium
