#include "kb/reverse_augmentation.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kompendium
