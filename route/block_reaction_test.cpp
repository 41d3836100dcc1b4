#include "route/block_reaction.h"

#include <gtest/gtest.h>

#include "route/route_test_fixture.h"
#include "route/shortest_route.h"

namespace kompendium {
namespace {

const std::string kAnnounce =
    "Wykasuje te reakcje na chwile z bazy wiedzy. Trzeba ja bedze potem "
    "zaladowac.";
const std::string kRefusal =
    "Nie ma takiej reakcji w wygenerowanej powyzej drodze !";
const std::string kPrompt =
    "Podaj numer poziomu, ktorego przejscie ci nie odpowiada:";

void Search(RouteFixture& f, SubstanceCode s1, SubstanceCode p) {
  f.s.Substrate1Code = s1;
  f.s.Substrate1Name = f.s.kb.NameOfCode(s1);
  f.s.ProductCode = p;
  f.s.ProductName = f.s.kb.NameOfCode(p);
  ShowShortestRoute(f.s);
  f.io.screen().Clear();
}

// A -> B -> C -> D (three reactions) and E -> F -> G (two).
struct TwoRoutes : RouteFixture {
  TwoRoutes() {
    Method(1, 2, kPdC, "a do b");
    Method(2, 3, kWater, "b do c");
    Pair(3, 4, kNaOH, "c do d inna");
    Method(3, 4, kNaOH, "c do d");
    Method(5, 6, kWater, "e do f");
    Method(6, 7, kWater, "f do g");
  }
};

// Levels that are no step of the route shown last are refused after the
// announcing line; the table stays as it was.
TEST(BlockReactionTest, RefusedLevels) {
  TwoRoutes f;
  Search(f, 1, 4);
  Search(f, 5, 7);  // the route shown last has two steps
  const SparseReactionTable& table = f.s.kb.ReactionTable;
  auto pairs_of = [&](int s1, int p) {
    std::vector<MethodPair> pairs;
    for (const NumberedPair& n : table.Pairs(s1, p, PairWalk::kAll)) {
      pairs.push_back(n.pair);
    }
    return pairs;
  };
  const std::vector<MethodPair> cell = pairs_of(3, 4);
  for (const char* typed : {"3", "0", "", "-1", "11", "32767"}) {
    SCOPED_TRACE(std::string("typed ") + typed);
    f.io.screen().Clear();
    f.io.TypeLine(typed);
    BlockReaction(f.s);
    const TextScreen& screen = f.io.screen();
    EXPECT_EQ(screen.Text(1, 1), kPrompt + typed);
    EXPECT_EQ(screen.Text(2, 2), kAnnounce);
    EXPECT_EQ(screen.Text(3, 3), kRefusal);
    EXPECT_EQ(screen.Text(4, 4), "");
  }
  EXPECT_EQ(pairs_of(3, 4), cell);
  EXPECT_EQ(table.Pair(5, 6, 1).second_substrate, f.kWater);
  EXPECT_EQ(table.Pair(6, 7, 1).second_substrate, f.kWater);
}

TEST(BlockReactionTest, TextThatIsNoNumberIsAskedForAgain) {
  TwoRoutes f;
  Search(f, 5, 7);
  f.io.TypeLine("dwa");
  f.io.TypeLine("2");
  BlockReaction(f.s);
  const TextScreen& screen = f.io.screen();
  EXPECT_EQ(screen.Text(1, 1), kPrompt + "dwa");
  EXPECT_EQ(screen.Text(2, 2), "Redo from start");
  EXPECT_EQ(screen.Text(3, 3), kPrompt + "2");
  EXPECT_EQ(screen.Text(4, 4), kAnnounce);
  EXPECT_EQ(screen.Text(5, 5), "Zablokowano reakcje:ETER + H2O -> FENOL");
}

// Level 1 is the reaction that gives P, the highest level the one that
// consumes S1; only that pair of its cell becomes 0, the counts stay.
TEST(BlockReactionTest, FirstAndLastLevelOfTheRoute) {
  TwoRoutes f;
  Search(f, 1, 4);
  ASSERT_FALSE(f.s.ShownRoute.empty());
  ASSERT_EQ(f.s.ShownRoute[0], (RouteStep{3, 4, 1}));
  const int32_t substrate_count = f.s.kb.SubstrateCounts[3];
  f.io.TypeLine("1");
  BlockReaction(f.s);
  EXPECT_EQ(f.io.screen().Text(3, 3),
            "Zablokowano reakcje:CYKLOHEKSAN + NAOH -> DIEN");
  const SparseReactionTable& table = f.s.kb.ReactionTable;
  EXPECT_EQ(table.Pair(3, 4, 1), MethodPair{});
  EXPECT_EQ(table.Pair(3, 4, 2).second_substrate,
            f.kNaOH);  // the pair after it stays
  EXPECT_EQ(f.s.kb.SubstrateCounts[3], substrate_count);

  f.io.screen().Clear();
  f.io.TypeLine("3");
  BlockReaction(f.s);
  EXPECT_EQ(f.io.screen().Text(3, 3),
            "Zablokowano reakcje:ALKOHOL + PD/C -> BENZEN");
  EXPECT_EQ(table.Pair(1, 2, 1), MethodPair{});
}

// An auxiliary second substrate has no exchanged copy: its block removes the
// route. A main one leaves the exchanged copy, which the next search uses.
TEST(BlockReactionTest, ExchangedCopyOfAMainSecondSubstrateStaysUsable) {
  RouteFixture f;
  const SubstanceCode a = 1, b = 2, c = 3, h = 8;
  f.Method(a, c, b, "a z b do c");
  f.Method(a, b, f.kWater, "a do b");
  f.Method(h, c, f.kPdC, "h do c");
  f.TypeChoice('a', 'c');
  f.io.Type("N");
  f.io.TypeLine("1");
  f.io.Type("x");
  FindShortestRoute(f.s);
  std::string dump = f.Dump();
  EXPECT_NE(
      dump.find("Zablokowano reakcje:ALKOHOL + BENZEN -> CYKLOHEKSAN\n"
                "ALKOHOL->CYKLOHEKSAN\n"
                "Poszukiwanie drogi dla 1  poziomow zakonczone porazka.\n"
                " 2 ALKOHOL+h2o->BENZEN            \u2592a do b\n"
                " 1 BENZEN+ALKOHOL->CYKLOHEKSAN    \u2592a z b do c\n"
                "Poszukiwanie drogi dla 2  poziomow zakonczone sukcesem."),
      std::string::npos)
      << dump;

  RouteFixture g;
  g.Method(a, c, g.kWater, "a do c");
  g.TypeChoice('a', 'c');
  g.io.Type("n");
  g.io.TypeLine("1");
  g.io.Type("x");
  FindShortestRoute(g.s);
  dump = g.Dump();
  EXPECT_NE(
      dump.find("Zablokowano reakcje:ALKOHOL + H2O -> CYKLOHEKSAN\n"
                "ALKOHOL->CYKLOHEKSAN\n"
                "Poszukiwanie drogi dla 1  poziomow zakonczone porazka.\n"),
      std::string::npos)
      << dump;
  EXPECT_NE(dump.find("Nie udalo sie znalezc drogi w liczbie poziomow: 7"),
            std::string::npos);
  EXPECT_FALSE(g.s.RouteFound);
}

}  // namespace
}  // namespace kompendium
