// The fast searches against the literal ones on the yeast network of
// data/examples/yeast: random pairs, every pass of the shortest route, and
// the first chains of every level of the enumeration. A literal search that
// runs past its budget of calls is left out of the comparison.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "kb/kb_test_support.h"
#include "kb/load_knowledge_base.h"
#include "platform/headless_console.h"
#include "route/backward_search.h"
#include "route/chain_enumerator.h"
#include "route/literal_route_search.h"
#include "ui/console_loading.h"

namespace kompendium {
namespace {

class YeastRouteOracleTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const auto folder = testing_support::SourcePath("data/examples/yeast");
    kb_ = new KnowledgeBase;
    kb_->Folder = folder;
    HeadlessConsole io;
    LoadKnowledgeBase(*kb_, io);
  }
  static void TearDownTestSuite() {
    delete kb_;
    kb_ = nullptr;
  }

  static LiteralRouteSearch Literal(int s1, uint64_t call_limit) {
    LiteralRouteSearch literal(kb_->ReactionTable, s1);
    literal.call_limit = call_limit;
    return literal;
  }

  // A product for S1: every other pair one that S1 reaches within 7
  // reactions (most random pairs of the network have no route).
  static int Product(std::mt19937& rng, int s1, int i) {
    std::uniform_int_distribution<int> pick(1, kb_->MainCount);
    if (i % 2 == 0) return pick(rng);
    BackwardSearch reach(kb_->ReactionTable, s1, 0, 7);
    std::vector<int> reached;
    for (int p = 1; p <= kb_->MainCount; ++p) {
      if (reach.DistanceTo(p) <= 7) reached.push_back(p);
    }
    if (reached.empty()) return pick(rng);
    return reached[std::uniform_int_distribution<size_t>(
        0, reached.size() - 1)(rng)];
  }

  static KnowledgeBase* kb_;
};

KnowledgeBase* YeastRouteOracleTest::kb_ = nullptr;

TEST_F(YeastRouteOracleTest, ShortestRouteOnRandomPairs) {
  ASSERT_EQ(kb_->MainCount, 1304);
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> pick(1, kb_->MainCount);
  int compared = 0;
  int found = 0;
  for (int i = 0; i < 400; ++i) {
    const int s1 = pick(rng);
    const int p = i % 40 == 0 ? s1 : Product(rng, s1, i);
    BackwardSearch fast(kb_->ReactionTable, s1, p, 7);
    LiteralRouteSearch literal = Literal(s1, 20000);
    for (int level = 1; level <= 7; ++level) {
      const bool literal_found = literal.TraceRouteBack(p, level);
      if (literal.timed_out()) break;
      const std::optional<RouteChain> chain = fast.FirstChain(level);
      ASSERT_EQ(literal_found, chain.has_value()) << s1 << "->" << p;
      ++compared;
      if (!literal_found) continue;
      ASSERT_EQ(literal.steps(), *chain) << s1 << "->" << p;
      ++found;
      break;
    }
  }
  EXPECT_GT(compared, 1000);
  EXPECT_GT(found, 150);
}

TEST_F(YeastRouteOracleTest, EnumerationOnRandomPairs) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> pick(1, kb_->MainCount);
  int chains_compared = 0;
  for (int i = 0; i < 40; ++i) {
    const int s1 = pick(rng);
    const int p = Product(rng, s1, i);
    ChainEnumerator fast(kb_->ReactionTable, s1, p, 9);
    LiteralRouteSearch literal = Literal(s1, 40000);
    std::vector<RouteChain> shown;
    for (int level = 1; level <= 9 && !literal.timed_out(); ++level) {
      for (int call = 0; call < 25; ++call) {
        const bool literal_found = literal.TraceNextRoute(p, level, shown);
        if (literal.timed_out()) break;
        const std::optional<RouteChain> chain = fast.Next(level);
        ASSERT_EQ(literal_found, chain.has_value())
            << s1 << "->" << p << " level " << level;
        if (!literal_found) break;
        ASSERT_EQ(literal.steps(), *chain);
        shown.push_back(*chain);
        ++chains_compared;
      }
    }
  }
  EXPECT_GT(chains_compared, 100);
}

}  // namespace
}  // namespace kompendium
