#include "kb/reverse_augmentation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kb/insert_method.h"
#include "kb/kb_test_support.h"

namespace kompendium {
namespace {

// An auxiliary second substrate is never exchanged, also when the same name
// stands in the main list (the exchange goes through the names, so it would
// file the method under that main substance).
TEST(ReverseAugmentationKbTest, AuxiliarySecondSubstrateIsNotExchanged) {
  KnowledgeBase kb;
  testing_support::CreateKb(kb, 4, 1, 5, 2);
  testing_support::SetNames(kb, {"A", "B", "X"}, {"X"});
  kb.Descriptions[1] = "z pomocnikiem";
  kb.Descriptions[2] = "z surowcem";
  kb.DescriptionCount = 2;
  kb.BaseMethodCount = 2;
  const SubstanceCode x_aux = kAuxBase + 1;
  kb.ReactionTable.SetPair(1, 2, 1, {x_aux, 1});  // A + X (aux) -> B
  kb.ReactionTable.SetPair(1, 2, 2, {3, 2});      // A + X (main) -> B

  LoadReporter quiet;
  ReverseAugmentation(kb, quiet);

  // Only the main form gains its exchange: X (main) + A -> B.
  EXPECT_EQ(kb.ReactionTable.Pair(3, 2, 1), (MethodPair{1, 2}));
  EXPECT_EQ(kb.ReactionTable.Pair(3, 2, 2), MethodPair{});
  EXPECT_EQ(kb.ExchangeCount, 1);
  EXPECT_EQ(kb.TotalMethodCount, 3);
}

// The exchange goes by the names, so a second substrate whose code is a
// later listing of a name listed twice files its exchange under the first
// listing; a list without such a name files it under the code itself.
TEST(ReverseAugmentationKbTest, ExchangeFilesUnderTheFirstListingOfAName) {
  struct Case {
    const char* what;
    std::vector<std::string> main;
    SubstanceCode filed_under;
  };
  const Case cases[] = {
      {"B listed twice", {"A", "B", "C", "B"}, 2},
      {"every name once", {"A", "B", "C", "D"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KnowledgeBase kb;
    testing_support::CreateKb(kb, 4, 1, 5, 2);
    testing_support::SetNames(kb, c.main);
    kb.Descriptions[1] = "x";
    kb.DescriptionCount = 1;
    kb.BaseMethodCount = 1;
    kb.ReactionTable.SetPair(1, 3, 1, {4, 1});  // A + code 4 -> C

    LoadReporter quiet;
    ReverseAugmentation(kb, quiet);

    EXPECT_EQ(kb.ReactionTable.Pair(c.filed_under, 3, 1), (MethodPair{1, 1}));
  }
}

// The exchanges made at once are reported in the walk's order, a run of
// stored ones in one report, and count as the walk one by one counts them.
TEST(ReverseAugmentationKbTest, StoredExchangesAreReportedAsRuns) {
  auto make = [](KnowledgeBase& kb) {
    testing_support::CreateKb(kb, 6, 1, 10, 3);
    testing_support::SetNames(kb, {"A", "B", "C", "D", "E"}, {"X"});
    InsertMethod(kb, "A", "B", "C", "1");  // its exchange is the next one
    InsertMethod(kb, "C", "B", "A", "1");
    InsertMethod(kb, "D", "E", "A", "2");
    InsertMethod(kb, "D", "E", "B", "3");
    kb.BaseMethodCount = kb.DescriptionCount;
  };
  KnowledgeBase kb;
  make(kb);
  testing_support::InsertionLog log;
  ReverseAugmentation(kb, log);
  const std::string present =
      std::to_string(static_cast<int>(InsertOutcome::kAlreadyPresent));
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{present + " C+A->B", present + " A+C->B",
                                      "stored 2"}));

  KnowledgeBase one_by_one;
  make(one_by_one);
  testing_support::InsertionLog each;
  ReverseAugmentationOneByOne(one_by_one, each);
  EXPECT_EQ(each.lines,
            (std::vector<std::string>{present + " C+A->B", present + " A+C->B",
                                      "stored", "stored"}));
  EXPECT_EQ(kb.ExchangeCount, 2);
  EXPECT_EQ(one_by_one.ExchangeCount, 2);
}

}  // namespace
}  // namespace kompendium
