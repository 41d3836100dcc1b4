// The shortest route on a base beyond the 16-bit limits (the large-base
// generator: 20,000 substances, 60,000 records, hubs in thousands of
// methods), checked against a plain breadth-first search over the table's
// cells: every pass finds a chain exactly when one of at most its depth
// exists, the first chain found has the fewest reactions, it is a chain,
// and it is the chain a search that knows every distance from S1 first
// finds.
// The base is first checked to have the shape the generator promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "kb/kb_test_support.h"
#include "kb/load_knowledge_base.h"
#include "route/backward_search.h"
#include "route/route_chain.h"
#include "tests/limit_base.h"

namespace kompendium {
namespace {

// The fewest reactions from s1 to every substance, up to `limit` (above it:
// limit + 1), by a breadth-first walk over the cells with a usable pair.
std::vector<int> PlainDistances(const SparseReactionTable& table, int s1,
                                int limit) {
  std::vector<int> distance(static_cast<size_t>(table.max_main()) + 1,
                            limit + 1);
  std::vector<int> frontier{s1};
  distance[static_cast<size_t>(s1)] = 0;
  for (int d = 1; d <= limit && !frontier.empty(); ++d) {
    std::vector<int> next;
    for (int g : frontier) {
      for (const SparseReactionTable::Entry& e : table.ProductsOf(g)) {
        if (distance[static_cast<size_t>(e.index)] <= limit ||
            !CellHasUsablePair(table, e.cell)) {
          continue;
        }
        distance[static_cast<size_t>(e.index)] = d;
        next.push_back(e.index);
      }
    }
    frontier.swap(next);
  }
  return distance;
}

TEST(LargeBaseRouteTest, ShortestRouteAgreesWithAPlainBreadthFirstSearch) {
  testing_support::TempFolder folder;
  limit_base::LargeShape shape;
  shape.substances = 20000;
  shape.records = 60000;
  limit_base::GenerateLargeBase(folder.path(), shape);
  KnowledgeBase kb;
  kb.Folder = folder.path();
  LoadKnowledgeBase(kb);
  ASSERT_EQ(kb.MainCount, 20000);
  ASSERT_EQ(kb.AuxBase, 100000);
  const SparseReactionTable& table = kb.ReactionTable;

  // The shape the generator promises: the draws reach every substance (most
  // stand in some method, though the hubs in far more), descriptions of 20
  // to 500 characters.
  std::vector<int> cells_of(static_cast<size_t>(kb.MainCount) + 1, 0);
  for (int g = 1; g <= kb.MainCount; ++g) {
    for (const SparseReactionTable::Entry& e : table.ProductsOf(g)) {
      ++cells_of[static_cast<size_t>(g)];
      ++cells_of[static_cast<size_t>(e.index)];
    }
  }
  EXPECT_GT(std::count_if(cells_of.begin(), cells_of.end(),
                          [](int n) { return n > 0; }),
            kb.MainCount / 2);
  EXPECT_GT(*std::max_element(cells_of.begin(), cells_of.end()), 1000);
  size_t shortest_text = 500;
  size_t longest_text = 0;
  for (int32_t d = 1; d <= kb.BaseMethodCount; ++d) {
    const size_t length =
        std::as_const(kb.Descriptions)[static_cast<size_t>(d)].size();
    shortest_text = std::min(shortest_text, length);
    longest_text = std::max(longest_text, length);
  }
  EXPECT_EQ(shortest_text, 20u);
  EXPECT_GT(longest_text, 450u);
  EXPECT_LE(longest_text, 500u);

  limit_base::Lcg random;
  int with_route = 0;
  for (int i = 0; i < 60; ++i) {
    // Drawn as the generator draws substances, so hubs come often, and
    // every third product drawn uniformly.
    const int s1 = limit_base::HeavyTailed(random, kb.MainCount);
    const int p = i % 3 == 0 ? 1 + random.Below(kb.MainCount)
                             : limit_base::HeavyTailed(random, kb.MainCount);
    if (s1 == p) continue;
    const std::vector<int> plain = PlainDistances(table, s1, 7);
    const int shortest = plain[static_cast<size_t>(p)];
    BackwardSearch search(table, s1, p, 7);
    EXPECT_EQ(search.RouteWithinLimit(), shortest <= 7) << s1 << "->" << p;
    int found_at = 8;
    for (int level = 1; level <= 7; ++level) {
      const std::optional<RouteChain> chain = search.FirstChain(level);
      if (!chain) continue;
      found_at = level;
      // The same chain as a search that knows every distance from S1 up
      // to the limit first (and so prunes by those alone).
      BackwardSearch complete(table, s1, p, 7);
      complete.DistanceTo(p);
      EXPECT_EQ(complete.FirstChain(level), chain) << s1 << "->" << p;
      // Step 0 gives P, the last step consumes S1; each step's product is
      // the next step's first substrate, through a filled pair.
      ASSERT_EQ(static_cast<int>(chain->size()), level);
      EXPECT_EQ(chain->front().product, p);
      EXPECT_EQ(chain->back().first, s1);
      for (size_t k = 0; k < chain->size(); ++k) {
        const RouteStep& step = (*chain)[k];
        EXPECT_GT(
            table.Pair(step.first, step.product, step.pair).second_substrate,
            0);
        if (k + 1 < chain->size()) {
          EXPECT_EQ((*chain)[k + 1].product, step.first);
        }
      }
      break;
    }
    EXPECT_EQ(found_at, std::min(shortest, 8)) << s1 << "->" << p;
    if (shortest <= 7) ++with_route;
  }
  // The sample meets routes of several lengths, not only dead ends.
  EXPECT_GE(with_route, 10);
  EXPECT_LE(with_route, 50);
}

}  // namespace
}  // namespace kompendium
