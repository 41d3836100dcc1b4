#include "route/shortest_route.h"

#include <gtest/gtest.h>

#include "platform/program_end.h"
#include "route/route_test_fixture.h"

namespace kompendium {
namespace {

TEST(ShortestRouteTest, DirectMethodAndTheKeyLeftForTheMenu) {
  RouteFixture f;
  f.Method(f.Code('a'), f.Code('k'), f.kNaOH, "utlenianie");
  f.TypeChoice('a', 'k');
  f.io.Type("t");
  FindShortestRoute(f.s);
  EXPECT_EQ(f.Shown(),
            "ALKOHOL->KETON\n"
            " 1 ALKOHOL+NaOH->KETON            \u2592utlenianie\n"
            "Poszukiwanie drogi dla 1  poziomow zakonczone sukcesem.\n"
            "Powyzsza droga zostala znaleziona. Wcisnij N jesli chcesz inna.");
  // T at the closing question goes back to the menu, whose later tests
  // start the enumeration at once.
  EXPECT_EQ(f.s.MenuKey, "t");
  EXPECT_TRUE(f.s.RouteFound);
  EXPECT_EQ(f.s.ShownRoute, (RouteChain{{1, 11, 1}}));
}

TEST(ShortestRouteTest, PromptShowsTheFirstSubstrateBesideTheProductList) {
  RouteFixture f;
  f.io.Type("b");
  f.io.Type("\r");
  f.io.Type("\x1b");
  EXPECT_THROW(FindShortestRoute(f.s), ScriptEnd);  // inside the product list
  const TextScreen& screen = f.io.screen();
  EXPECT_EQ(screen.RowText(1).substr(0, 17), "Podaj produkt   :");
  EXPECT_EQ(screen.RowText(1).substr(21, 40),
            "Procedura podaje najkrotsza droge S1->P.");
  EXPECT_EQ(screen.RowText(3).substr(39), "surowiec_1:" + std::string(30, ' '));
  EXPECT_EQ(screen.RowText(4).substr(39), "benzen" + std::string(35, ' '));
}

TEST(ShortestRouteTest, NothingChosenRunsNoSearch) {
  RouteFixture f;
  f.io.Type("\x1b");
  EXPECT_THROW(FindShortestRoute(f.s), OperationAbandoned);
  EXPECT_EQ(f.io.screen().RowText(3).substr(39, 20), "Zaden nie wybrany!  ");
}

// Routes of two reactions into K: from A through B (two methods in the
// cell B -> K) and through D. The first-substrate index decides first, then
// the slot; each N blocks the reaction that gives K and searches again
// below, lower-case n included.
TEST(ShortestRouteTest, TieBreakBySubstrateThenSlotAcrossBlocks) {
  RouteFixture f;
  const SubstanceCode a = f.Code('a'), b = f.Code('b'), d = f.Code('d'),
                      k = f.Code('k');
  f.Method(a, d, f.kWater, "a do d");
  f.Method(a, b, f.kWater, "a do b");
  f.Method(d, k, f.kPdC, "d do k");
  f.Method(b, k, f.kPdC, "b do k pierwsza");
  f.Method(b, k, f.kNaOH, "b do k druga");
  f.TypeChoice('a', 'k');
  f.io.Type("N");
  f.io.TypeLine("1");
  f.io.Type("n");
  f.io.TypeLine("1");
  f.io.Type("x");
  FindShortestRoute(f.s);
  EXPECT_EQ(
      f.Shown(),
      "ALKOHOL->KETON\n"
      "Poszukiwanie drogi dla 1  poziomow zakonczone porazka.\n"
      " 2 ALKOHOL+h2o->BENZEN            \u2592a do b\n"
      " 1 BENZEN+Pd/C->KETON             \u2592b do k pierwsza\n"
      "Poszukiwanie drogi dla 2  poziomow zakonczone sukcesem.\n"
      "Powyzsza droga zostala znaleziona. Wcisnij N jesli chcesz inna.\n"
      "Podaj numer poziomu, ktorego przejscie ci nie odpowiada:1\n"
      "Wykasuje te reakcje na chwile z bazy wiedzy. Trzeba ja bedze potem "
      "zaladowac.\n"
      "Zablokowano reakcje:BENZEN + PD/C -> KETON\n"
      "ALKOHOL->KETON\n"
      "Poszukiwanie drogi dla 1  poziomow zakonczone porazka.\n"
      " 2 ALKOHOL+h2o->BENZEN            \u2592a do b\n"
      " 1 BENZEN+NaOH->KETON             \u2592b do k druga\n"
      "Poszukiwanie drogi dla 2  poziomow zakonczone sukcesem.\n"
      "Powyzsza droga zostala znaleziona. Wcisnij N jesli chcesz inna.\n"
      "Podaj numer poziomu, ktorego przejscie ci nie odpowiada:1\n"
      "Wykasuje te reakcje na chwile z bazy wiedzy. Trzeba ja bedze potem "
      "zaladowac.\n"
      "Zablokowano reakcje:BENZEN + NAOH -> KETON\n"
      "ALKOHOL->KETON\n"
      "Poszukiwanie drogi dla 1  poziomow zakonczone porazka.\n"
      " 2 ALKOHOL+h2o->DIEN              \u2592a do d\n"
      " 1 DIEN+Pd/C->KETON               \u2592d do k\n"
      "Poszukiwanie drogi dla 2  poziomow zakonczone sukcesem.\n"
      "Powyzsza droga zostala znaleziona. Wcisnij N jesli chcesz inna.");
  EXPECT_EQ(f.s.MenuKey, "x");
}

TEST(ShortestRouteTest, StartEqualToProductNeedsAReactionBackToIt) {
  RouteFixture f;
  const SubstanceCode e = f.Code('e'), g = f.Code('g');
  f.Method(e, g, f.kWater, "e do g");
  f.Method(g, e, f.kWater, "g do e");
  f.TypeChoice('e', 'e');
  f.io.Type("x");
  FindShortestRoute(f.s);
  EXPECT_EQ(f.Shown(),
            "ETER->ETER\n"
            "Poszukiwanie drogi dla 1  poziomow zakonczone porazka.\n"
            " 2 ETER+h2o->GLICEROL             \u2592e do g\n"
            " 1 GLICEROL+h2o->ETER             \u2592g do e\n"
            "Poszukiwanie drogi dla 2  poziomow zakonczone sukcesem.\n"
            "Powyzsza droga zostala znaleziona. Wcisnij N jesli chcesz inna.");
  // A method from the substance to itself is a route of one reaction.
  f.Method(e, e, f.kNaOH, "e do e");
  f.io.screen().Clear();
  f.io.Type("x");
  ShowShortestRoute(f.s);
  EXPECT_EQ(f.io.screen().RowText(2).substr(0, 34),
            " 1 ETER+NaOH->ETER                ");
}

// No route: seven failure lines and the closing line with 7; N then finds
// no step to block, prints its line before the refusal, and searches again.
TEST(ShortestRouteTest, NoRouteWithinSevenLevels) {
  RouteFixture f;
  const SubstanceCode chain[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (size_t i = 0; i + 1 < std::size(chain); ++i) {
    f.Method(chain[i], chain[i + 1], f.kWater, "krok");
  }
  f.TypeChoice('a', 'i');  // eight reactions from A to I
  f.io.Type("N");
  f.io.TypeLine("1");
  f.io.Type("x");
  FindShortestRoute(f.s);
  std::string failed = "ALKOHOL->IZOPREN\n";
  for (int level = 1; level <= 7; ++level) {
    failed += "Poszukiwanie drogi dla " + std::to_string(level) +
              "  poziomow zakonczone porazka.\n";
  }
  failed += "Nie udalo sie znalezc drogi w liczbie poziomow: 7\n";
  EXPECT_EQ(f.Shown(),
            failed +
                "Podaj numer poziomu, ktorego przejscie ci nie odpowiada:1\n"
                "Wykasuje te reakcje na chwile z bazy wiedzy. Trzeba ja bedze "
                "potem zaladowac.\n"
                "Nie ma takiej reakcji w wygenerowanej powyzej drodze !\n" +
                failed.substr(0, failed.size() - 1));
  EXPECT_FALSE(f.s.RouteFound);
  EXPECT_TRUE(f.s.ShownRoute.empty());
  // Seven reactions are within reach.
  f.io.screen().Clear();
  f.s.Substrate1Code = 2;
  f.s.Substrate1Name = "benzen";
  f.io.Type("x");
  ShowShortestRoute(f.s);
  EXPECT_EQ(f.io.screen().RowText(8).substr(0, 40),
            " 7 BENZEN+h2o->CYKLOHEKSAN        \xB1krok ");
  EXPECT_EQ(f.io.screen().RowText(14).substr(0, 40),
            " 1 HEKSAN+h2o->IZOPREN            \xB1krok ");
  EXPECT_EQ(f.s.LevelLimit, 7);
}

// The listing counter is left by an earlier listing; the page wait comes
// after the step line that takes it past row 23 and blanks rows 2 to 23.
TEST(ShortestRouteTest, PageWaitFallsInsideTheRoute) {
  RouteFixture f;
  f.Method(f.Code('a'), f.Code('b'), f.kWater, "pierwszy");
  f.Method(f.Code('b'), f.Code('c'), f.kWater, "drugi");
  f.Method(f.Code('c'), f.Code('d'), f.kWater, "trzeci");
  f.s.Substrate1Code = 1;
  f.s.Substrate1Name = "alkohol";
  f.s.ProductCode = 4;
  f.s.ProductName = "dien";
  f.s.ListLineCounter = 22;
  f.io.Type("x");  // the page wait
  ShowShortestRoute(f.s);
  EXPECT_EQ(f.io.keys_left(), 0u);
  EXPECT_EQ(f.s.ListLineCounter, 3);
  EXPECT_EQ(f.Shown(),
            "ALKOHOL->DIEN\n"
            " 1 CYKLOHEKSAN+h2o->DIEN          \u2592trzeci\n"
            "Poszukiwanie drogi dla 3  poziomow zakonczone sukcesem.\n"
            "Powyzsza droga zostala znaleziona. Wcisnij N jesli chcesz inna.");
}

}  // namespace
}  // namespace kompendium
