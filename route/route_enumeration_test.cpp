#include "route/route_enumeration.h"

#include <gtest/gtest.h>

#include "platform/headless_console.h"
#include "route/route_test_fixture.h"

namespace kompendium {
namespace {

const std::string kChainHelp =
    " Inny klawisz-dalsze. N-chwilowe wylaczenie danej reakcji z bazy.";

std::string Numbered(int n) {
  return "Droga nr. " + std::to_string(n) + kChainHelp;
}

// The negative result of `level` and the closing lines, which continue on
// its row and wrap at column 80.
std::string LevelEnd(int level) {
  const std::string text =
      "Przeszukiwanie bazy dla " + std::to_string(level) +
      "  poziomow dalo wynik negatywny. Wcisnij klawisz...Podano wszystkie "
      "drogi reakcji  dla  liczby poziomow: " +
      std::to_string(level);
  return text.substr(0, 80) + "\n" + text.substr(80) +
         "\nRozpoczynam szukanie drogi wiodacej poprzez poziomow: " +
         std::to_string(level + 1);
}

TEST(RouteEnumerationTest, HeadingAndPromptsBeforeTheSearch) {
  RouteFixture f;
  f.io.Type("c");
  f.io.Type("\r");
  f.io.Type("\x1b");
  EXPECT_THROW(EnumerateRoutes(f.s), ScriptEnd);  // inside the product list
  const TextScreen& screen = f.io.screen();
  EXPECT_EQ(screen.RowText(1).substr(24, 47),
            "Procedura podaje 333 drogi S1 -> S2 -> ... -> P");
  EXPECT_EQ(screen.RowText(2).substr(40, 31),
            "bez chwilowego usuwania z bazy.");
  EXPECT_EQ(screen.RowText(3).substr(47, 24), "Napisana: 11 marca 2000.");
  EXPECT_EQ(screen.RowText(5).substr(39), "surowiec_1:" + std::string(30, ' '));
  EXPECT_EQ(screen.RowText(6).substr(39), "cykloheksan" + std::string(30, ' '));
}

// Two methods in one cell come in slot order; a route that passes S1 twice
// (A -> B -> A -> K) is listed at level 3; the heading names are in colour
// 15, and so are the count and the N of the key help.
TEST(RouteEnumerationTest, LevelsInSearchOrderThroughStartTwice) {
  RouteFixture f;
  const SubstanceCode a = f.Code('a'), b = f.Code('b'), k = f.Code('k');
  f.Method(a, k, f.kPdC, "pierwsza");
  f.Method(a, k, f.kWater, "druga");
  f.Method(a, b, f.kNaOH, "a do b");
  f.Method(b, a, f.kNaOH, "b do a");
  f.TypeChoice('a', 'k');
  for (int i = 0; i < 5; ++i) f.io.Type("x");
  f.io.Type("\x1b");
  EnumerateRoutes(f.s);
  const std::string heading = "Zamierzona synteza : ALKOHOL->KETON\n";
  EXPECT_EQ(f.Shown(),
            heading + " 1 ALKOHOL+Pd/C->KETON            \u2592pierwsza\n" +
                Numbered(1) + "\n" +
                " 1 ALKOHOL+h2o->KETON             \u2592druga\n" +
                Numbered(2) + "\n" + LevelEnd(1) + "\n" + heading +
                LevelEnd(2) + "\n" + heading +
                " 3 ALKOHOL+NaOH->BENZEN           \u2592a do b\n"
                " 2 BENZEN+NaOH->ALKOHOL           \u2592b do a\n"
                " 1 ALKOHOL+Pd/C->KETON            \u2592pierwsza\n" +
                Numbered(3) + "\n" +
                " 3 ALKOHOL+NaOH->BENZEN           \u2592a do b\n"
                " 2 BENZEN+NaOH->ALKOHOL           \u2592b do a\n"
                " 1 ALKOHOL+h2o->KETON             \u2592druga\n" +
                Numbered(4));
  EXPECT_EQ(f.s.MenuKey, "\x1b");
  const TextScreen& screen = f.io.screen();
  // ESC ends the operation after two empty lines.
  EXPECT_EQ(screen.CursorRow(), 24);
  const std::string colours = screen.DumpForeground();
  const std::string row1 = colours.substr(0, 80);
  EXPECT_EQ(row1.substr(0, 21), std::string(21, '7'));
  EXPECT_EQ(row1.substr(21, 14), std::string(14, 'F'));
  const std::string row3 = colours.substr(2 * 81, 80);
  EXPECT_EQ(row3.substr(0, 33), "777777777FFF777777777777777777777");
  EXPECT_EQ(row3.substr(33, 2), "F7");
  // The closing lines of a level are in colour 15, from where they begin.
  const std::string row6 = colours.substr(5 * 81, 80);
  EXPECT_EQ(row6.substr(75), "7FFFF");
  EXPECT_EQ(screen.AttrAt(8, 1) & 15, 15);
  EXPECT_EQ(screen.AttrAt(9, 1) & 15, 7);
}

// One method only: after its chain every level shows its heading, the
// negative result and the closing lines, the last announcing 10 levels.
// Backspace or ESC at a chain ends the operation.
TEST(RouteEnumerationTest, OneMethodRunsThroughLevelNine) {
  RouteFixture f;
  f.Method(f.Code('a'), f.Code('k'), f.kPdC, "jedyna");
  f.TypeChoice('a', 'k');
  for (int i = 0; i < 10; ++i) f.io.Type("x");
  f.io.Type("!");  // left over for the menu
  EnumerateRoutes(f.s);
  EXPECT_EQ(f.io.keys_left(), 1u);
  EXPECT_EQ(f.s.MenuKey, "x");
  std::string tail;
  for (int level = 4; level <= 9; ++level) {
    tail += "Zamierzona synteza : ALKOHOL->KETON\n" + LevelEnd(level) + "\n";
  }
  tail.pop_back();
  const std::string shown = f.Shown();
  EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);

  for (const std::string& key : {std::string("\b"), std::string("\x1b")}) {
    RouteFixture g;
    g.Method(g.Code('a'), g.Code('k'), g.kPdC, "jedyna");
    g.TypeChoice('a', 'k');
    g.io.Type(key);
    g.io.Type("x");
    EnumerateRoutes(g.s);
    EXPECT_EQ(g.s.MenuKey, key);
    EXPECT_EQ(g.io.keys_left(), 1u);
    EXPECT_EQ(g.Shown(),
              "Zamierzona synteza : ALKOHOL->KETON\n"
              " 1 ALKOHOL+Pd/C->KETON            \u2592jedyna\n" +
                  Numbered(1));
    EXPECT_EQ(g.io.screen().CursorRow(), 6);
  }
}

// N (either case) blocks a step of the chain just shown; the level goes on
// with the chains not yet shown that the table still allows, and the numbers
// go on counting. N after a negative result blocks nothing.
TEST(RouteEnumerationTest, BlockingGoesOnAtTheSameLevel) {
  RouteFixture f;
  const SubstanceCode a = f.Code('a'), b = f.Code('b'), d = f.Code('d'),
                      k = f.Code('k');
  f.Method(a, b, f.kWater, "a do b");
  f.Method(a, d, f.kWater, "a do d");
  f.Method(b, k, f.kPdC, "b do k pierwsza");
  f.Method(b, k, f.kNaOH, "b do k druga");
  f.Method(d, k, f.kPdC, "d do k");
  f.TypeChoice('a', 'k');
  f.io.Type("x");  // level 1 has nothing
  f.io.Type("n");
  f.io.TypeLine("2");
  f.io.Type("N");
  f.io.TypeLine("1");
  f.io.Type("\b");  // at the negative result: no closing lines
  EnumerateRoutes(f.s);
  const std::string screen = f.Shown();
  const std::string after_level1 = screen.substr(screen.find(": 2\n") + 3);
  EXPECT_EQ(after_level1,
            "\nZamierzona synteza : ALKOHOL->KETON\n"
            " 2 ALKOHOL+h2o->BENZEN            \u2592a do b\n"
            " 1 BENZEN+Pd/C->KETON             \u2592b do k pierwsza\n" +
                Numbered(1) +
                "\nPodaj numer poziomu, ktorego przejscie ci nie odpowiada:2\n"
                "Wykasuje te reakcje na chwile z bazy wiedzy. Trzeba ja bedze "
                "potem zaladowac.\n"
                "Zablokowano reakcje:ALKOHOL + H2O -> BENZEN\n"
                " 2 ALKOHOL+h2o->DIEN              \u2592a do d\n"
                " 1 DIEN+Pd/C->KETON               \u2592d do k\n" +
                Numbered(2) +
                "\nPodaj numer poziomu, ktorego przejscie ci nie odpowiada:1\n"
                "Wykasuje te reakcje na chwile z bazy wiedzy. Trzeba ja bedze "
                "potem zaladowac.\n"
                "Zablokowano reakcje:DIEN + PD/C -> KETON\n"
                "Przeszukiwanie bazy dla 2  poziomow dalo wynik negatywny. "
                "Wcisnij klawisz...");
  EXPECT_EQ(f.s.MenuKey, "\b");
  EXPECT_EQ(f.s.kb.ReactionTable.Pair(b, k, 2).second_substrate,
            f.kNaOH);  // not blocked

  RouteFixture g;
  g.TypeChoice('a', 'k');
  g.io.Type("N");
  g.io.Type("\x1b");
  EnumerateRoutes(g.s);
  EXPECT_EQ(g.Shown(), "Zamierzona synteza : ALKOHOL->KETON\n" + LevelEnd(1) +
                           "\nZamierzona synteza : ALKOHOL->KETON\n" +
                           "Przeszukiwanie bazy dla 2  poziomow dalo wynik "
                           "negatywny. Wcisnij klawisz...");
}

// 20 x 20 chains of two reactions: the 334th is printed without a number,
// then the two limit lines and a key that stays in MenuKey.
TEST(RouteEnumerationTest, TheThreeHundredThirtyFourthChainEndsTheRun) {
  RouteFixture f;
  const SubstanceCode a = f.Code('a'), b = f.Code('b'), k = f.Code('k');
  for (int i = 1; i <= 20; ++i) {
    f.Pair(a, b, f.kWater, "a do b " + std::to_string(i));
    f.Pair(b, k, f.kPdC, "b do k " + std::to_string(i));
  }
  f.TypeChoice('a', 'k');
  for (int i = 0; i < 1 + 333; ++i) f.io.Type("x");
  f.io.Type("t");
  f.io.Type("!");
  EnumerateRoutes(f.s);
  EXPECT_EQ(f.s.MenuKey, "t");
  EXPECT_EQ(f.io.keys_left(), 1u);
  const std::string shown = f.Shown();
  // Chain 334: the reaction that gives K decides first, so it is the 17th
  // method from B to K after the 14th from A to B.
  EXPECT_EQ(shown.substr(shown.find("Droga nr. 333 ")),
            Numbered(333) + "\n" +
                " 2 ALKOHOL+h2o->BENZEN            \u2592a do b 14\n"
                " 1 BENZEN+Pd/C->KETON             \u2592b do k 17\n"
                "Program podal pierwszych 333 mozliwosci. Inne mozliwe reakcje "
                "mozna osiagnac\n"
                "po wczesniejszym wylaczeniu niektorych reakcji z bazy "
                "kalwiszem N.");
}

}  // namespace
}  // namespace kompendium
