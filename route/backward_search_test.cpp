// Searches share their work arrays from one search to the next; a search
// still alive must keep its own distances whatever other searches, on this
// table or on a larger one, do meanwhile.
#include "route/backward_search.h"

#include <gtest/gtest.h>

#include <optional>

#include "ops/query_fixture.h"

namespace kompendium {
namespace {

TEST(BackwardSearchTest, SearchesAliveTogetherKeepTheirOwnDistances) {
  QueryFixture small(8);
  const SubstanceCode aux = small.Aux("woda");
  small.FillMainTo(6);
  small.Method(1, 2, aux, "a");
  small.Method(2, 3, aux, "b");
  small.Method(3, 4, aux, "c");
  QueryFixture large(60);
  large.FillMainTo(50);
  large.Method(5, 6, large.Aux("woda"), "d");

  BackwardSearch outer(small.s.kb.ReactionTable, 1, 4, 7);
  EXPECT_EQ(outer.DistanceTo(2), 1);
  {
    BackwardSearch inner(large.s.kb.ReactionTable, 5, 6, 7);
    EXPECT_EQ(inner.DistanceTo(6), 1);
    EXPECT_EQ(inner.DistanceTo(4), 8);
    EXPECT_TRUE(inner.FirstChain(1).has_value());
  }
  {
    // Takes over the larger arrays the inner search left.
    BackwardSearch after(small.s.kb.ReactionTable, 4, 1, 7);
    EXPECT_FALSE(after.RouteWithinLimit());
    EXPECT_EQ(after.DistanceTo(2), 8);
  }
  EXPECT_FALSE(outer.FirstChain(2).has_value());
  const std::optional<RouteChain> chain = outer.FirstChain(3);
  ASSERT_TRUE(chain.has_value());
  EXPECT_EQ(*chain, (RouteChain{{3, 4, 1}, {2, 3, 1}, {1, 2, 1}}));
  EXPECT_EQ(outer.DistanceTo(4), 3);
  EXPECT_EQ(outer.DistanceTo(5), 8);
}

}  // namespace
}  // namespace kompendium
