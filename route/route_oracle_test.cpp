// The fast searches against the literal depth-first searches on many random
// tables: the same chain for every pass of the shortest route, the same
// screen of a whole search, and the same chains in the same order for the
// enumeration, with blocks in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "ops/list_pager.h"
#include "ops/query_fixture.h"
#include "platform/key_text.h"
#include "route/backward_search.h"
#include "route/block_reaction.h"
#include "route/chain_enumerator.h"
#include "route/literal_route_search.h"
#include "route/route_step_line.h"
#include "route/shortest_route.h"

namespace kompendium {
namespace {

struct TableShape {
  int main_count;
  int methods_per_cell;
  double cell_chance;  // chance that a cell (g, x) holds methods
};

// A random table: pairs with main and auxiliary second substrates, several
// methods per cell, self-loops, and empty pairs before filled ones (as a
// block leaves them).
void FillRandomTable(QueryFixture& f, const TableShape& shape,
                     std::mt19937& rng) {
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  std::uniform_int_distribution<int> methods(1, shape.methods_per_cell);
  const int n = shape.main_count;
  for (int i = 1; i <= n; ++i) f.Main("m" + std::to_string(i));
  for (int i = 1; i <= 3; ++i) f.Aux("aux " + std::string(1, 'a' + i - 1));
  std::uniform_int_distribution<int> s2_pick(1, n + 3);
  KnowledgeBase& kb = f.s.kb;
  for (int g = 1; g <= n; ++g) {
    for (int x = 1; x <= n; ++x) {
      if (chance(rng) >= shape.cell_chance) continue;
      const int count = methods(rng);
      for (int m = 0; m < count; ++m) {
        const int v = s2_pick(rng);
        const SubstanceCode s2 =
            static_cast<SubstanceCode>(v <= n ? v : kAuxBase + (v - n));
        const int32_t pair = f.Pair(
            static_cast<SubstanceCode>(g), static_cast<SubstanceCode>(x), s2,
            "opis " + std::to_string(g) + ">" + std::to_string(x) + " nr " +
                std::to_string(m));
        if (chance(rng) < 0.1) {
          kb.ReactionTable.Block(g, x, pair);
        }
      }
    }
  }
}

// The screen part of the shortest-route search, driven by the literal
// recursion, which prints each step line while it unwinds.
void ShowShortestRouteLiterally(Session& s) {
  TextScreen& screen = s.io.screen();
  screen.PrintLine(UpperAscii(s.Substrate1Name) + "->" +
                   UpperAscii(s.ProductName));
  s.ShownRoute.clear();
  LiteralRouteSearch literal(s.kb.ReactionTable, s.Substrate1Code);
  literal.dense_scan = true;
  literal.on_step = [&](int k, const RouteStep& step, int) {
    if (s.ShownRoute.size() < static_cast<size_t>(k)) {
      s.ShownRoute.resize(static_cast<size_t>(k));
    }
    s.ShownRoute[static_cast<size_t>(k) - 1] = step;
    PrintRouteStepLine(s, k, step);
    AdvanceListLine(s);
  };
  for (int level = 1; level <= 7; ++level) {
    s.RouteFound = literal.TraceRouteBack(s.ProductCode, level);
    PrintPassLine(screen, level, s.RouteFound);
    if (s.RouteFound) break;
  }
  PrintClosingLine(screen, s.RouteFound);
}

void Choose(QueryFixture& f, int s1, int p) {
  f.s.Substrate1Code = static_cast<SubstanceCode>(s1);
  f.s.Substrate1Name = f.s.kb.NameOfCode(s1);
  f.s.ProductCode = static_cast<SubstanceCode>(p);
  f.s.ProductName = f.s.kb.NameOfCode(p);
}

TEST(RouteOracleTest, ShortestRouteMatchesLiteralSearchPassByPass) {
  const TableShape shapes[] = {
      {4, 2, 0.6}, {6, 3, 0.35}, {9, 2, 0.2}, {12, 1, 0.12}, {16, 3, 0.08}};
  int routes_found = 0;
  for (int seed = 1; seed <= 300; ++seed) {
    std::mt19937 rng(static_cast<uint32_t>(seed));
    const TableShape& shape = shapes[seed % std::size(shapes)];
    QueryFixture f(static_cast<int32_t>(shape.main_count + 2),
                   static_cast<int32_t>(shape.methods_per_cell));
    FillRandomTable(f, shape, rng);
    std::uniform_int_distribution<int> pick(1, shape.main_count);
    const int s1 = pick(rng);
    const int p = seed % 7 == 0 ? s1 : pick(rng);
    SCOPED_TRACE("seed " + std::to_string(seed));
    BackwardSearch fast(f.s.kb.ReactionTable, s1, p, 7);
    LiteralRouteSearch literal(f.s.kb.ReactionTable, s1);
    literal.dense_scan = true;
    for (int level = 1; level <= 7; ++level) {
      const bool found = literal.TraceRouteBack(p, level);
      std::optional<RouteChain> chain = fast.FirstChain(level);
      ASSERT_EQ(found, chain.has_value()) << "level " << level;
      if (found) {
        EXPECT_EQ(literal.steps(), *chain) << "level " << level;
        ++routes_found;
      }
    }
  }
  EXPECT_GT(routes_found, 300);  // the tables are not all without routes
}

// Sparse tables threaded by one long chain of methods, with S1 and P 5 to
// 10 steps apart on it: shortest routes near the limit of 7, and pairs whose
// shortest route has 8 or 9 reactions, which no pass may find.
TEST(RouteOracleTest, ShortestRouteOnSparseTablesAroundTheLimit) {
  const TableShape shapes[] = {{24, 1, 0.02}, {30, 2, 0.015}, {40, 1, 0.01}};
  int long_routes = 0;  // shortest route of 6 or 7 reactions
  int just_beyond = 0;  // shortest route of 8 or 9 reactions
  for (int seed = 1; seed <= 300; ++seed) {
    std::mt19937 rng(static_cast<uint32_t>(seed * 31337));
    const TableShape& shape = shapes[seed % std::size(shapes)];
    QueryFixture f(static_cast<int32_t>(shape.main_count),
                   static_cast<int32_t>(shape.methods_per_cell + 1));
    FillRandomTable(f, shape, rng);
    std::vector<SubstanceCode> chain(static_cast<size_t>(shape.main_count));
    for (size_t i = 0; i < chain.size(); ++i) {
      chain[i] = static_cast<SubstanceCode>(i + 1);
    }
    std::shuffle(chain.begin(), chain.end(), rng);
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
      f.Pair(chain[i], chain[i + 1], kAuxBase + 1, "lancuch");
    }
    const size_t gap = 5 + static_cast<size_t>(seed % 6);
    const size_t from = rng() % (chain.size() - gap);
    const int s1 = chain[from];
    const int p = chain[from + gap];
    SCOPED_TRACE("seed " + std::to_string(seed));
    BackwardSearch fast(f.s.kb.ReactionTable, s1, p, 7);
    LiteralRouteSearch literal(f.s.kb.ReactionTable, s1);
    literal.dense_scan = true;
    int shortest = 0;
    for (int level = 1; level <= 7; ++level) {
      const bool found = literal.TraceRouteBack(p, level);
      std::optional<RouteChain> route = fast.FirstChain(level);
      ASSERT_EQ(found, route.has_value()) << "level " << level;
      if (!found) continue;
      ASSERT_EQ(literal.steps(), *route) << "level " << level;
      if (shortest == 0) shortest = level;
    }
    EXPECT_EQ(fast.RouteWithinLimit(), shortest > 0);
    if (shortest >= 6) ++long_routes;
    if (shortest == 0 && literal.TraceRouteBack(p, 9)) ++just_beyond;
  }
  EXPECT_GT(long_routes, 30);
  EXPECT_GT(just_beyond, 30);
}

// Whole searches with blocks in between, compared screen by screen; the
// listing counter starts near the page end so page waits fall inside routes.
TEST(RouteOracleTest, ShortestRouteScreensMatchWithBlocks) {
  for (int seed = 1; seed <= 120; ++seed) {
    std::mt19937 rng(static_cast<uint32_t>(seed * 7919));
    const TableShape shape{5 + seed % 8, 1 + seed % 3,
                           0.15 + 0.05 * (seed % 5)};
    QueryFixture fast(static_cast<int32_t>(shape.main_count),
                      static_cast<int32_t>(shape.methods_per_cell));
    FillRandomTable(fast, shape, rng);
    std::mt19937 rng_copy(static_cast<uint32_t>(seed * 7919));
    QueryFixture slow(static_cast<int32_t>(shape.main_count),
                      static_cast<int32_t>(shape.methods_per_cell));
    FillRandomTable(slow, shape, rng_copy);
    std::uniform_int_distribution<int> pick(1, shape.main_count);
    const int s1 = pick(rng);
    const int p = seed % 5 == 0 ? s1 : pick(rng);
    Choose(fast, s1, p);
    Choose(slow, s1, p);
    fast.s.ListLineCounter = slow.s.ListLineCounter =
        static_cast<int32_t>(18 + seed % 6);
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int round = 0; round < 4; ++round) {
      // Keys for the page waits; the line reader of the block ignores
      // those left over.
      for (int i = 0; i < 3; ++i) {
        fast.io.Type(ExtendedKey(scan::kF1));
        slow.io.Type(ExtendedKey(scan::kF1));
      }
      ShowShortestRoute(fast.s);
      ShowShortestRouteLiterally(slow.s);
      ASSERT_EQ(slow.io.screen().Dump(), fast.io.screen().Dump());
      ASSERT_EQ(slow.s.ShownRoute, fast.s.ShownRoute);
      ASSERT_EQ(slow.s.RouteFound, fast.s.RouteFound);
      if (!fast.s.RouteFound) break;
      const std::string level =
          std::to_string(1 + static_cast<int>(rng() % fast.s.LevelLimit));
      fast.io.TypeLine(level);
      slow.io.TypeLine(level);
      BlockReaction(fast.s);
      BlockReaction(slow.s);
    }
  }
}

// The enumeration: per level, chains one by one until none is left, with
// random blocks of a step of the chain just shown.
TEST(RouteOracleTest, EnumerationMatchesLiteralSearchWithBlocks) {
  const TableShape shapes[] = {
      {3, 2, 0.7}, {4, 2, 0.5}, {5, 3, 0.3}, {6, 1, 0.35}, {8, 2, 0.15}};
  int chains_compared = 0;
  for (int seed = 1; seed <= 150; ++seed) {
    std::mt19937 rng(static_cast<uint32_t>(seed * 104729));
    const TableShape& shape = shapes[seed % std::size(shapes)];
    QueryFixture f(static_cast<int32_t>(shape.main_count),
                   static_cast<int32_t>(shape.methods_per_cell));
    FillRandomTable(f, shape, rng);
    std::uniform_int_distribution<int> pick(1, shape.main_count);
    const int s1 = pick(rng);
    const int p = seed % 6 == 0 ? s1 : pick(rng);
    const bool with_blocks = seed % 2 == 0;
    SCOPED_TRACE("seed " + std::to_string(seed));
    SparseReactionTable& table = f.s.kb.ReactionTable;
    ChainEnumerator fast(table, s1, p, 9);
    LiteralRouteSearch literal(table, s1);
    literal.dense_scan = true;
    std::vector<RouteChain> shown;
    for (int level = 1; level <= 9; ++level) {
      for (int call = 0; call < 60; ++call) {
        const bool found = literal.TraceNextRoute(p, level, shown);
        std::optional<RouteChain> chain = fast.Next(level);
        ASSERT_EQ(found, chain.has_value())
            << "level " << level << " call " << call;
        if (!found) break;
        ASSERT_EQ(literal.steps(), *chain);
        ASSERT_EQ(chain->size(), static_cast<size_t>(level));
        shown.push_back(*chain);
        ++chains_compared;
        if (with_blocks && rng() % 4 == 0) {
          const RouteStep& step = (*chain)[rng() % chain->size()];
          table.Block(step.first, step.product, step.pair);
          fast.Refresh();
        }
      }
      // The rest of a level cut short by the call limit is skipped by
      // both: the literal search by the chains shown, the enumerator by
      // starting the next level afresh.
    }
  }
  EXPECT_GT(chains_compared, 2000);
}

}  // namespace
}  // namespace kompendium
