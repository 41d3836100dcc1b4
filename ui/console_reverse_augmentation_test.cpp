/*
 * Checks the pass that stores a method a second time with its substrates exchanged. Run fills new
 * tables through InsertMethod and lets the pass work on them. StoredCells then turns the table
 * into plain lists of numbers, so that a test compares the whole contents at once and also notices
 * a pair that should not be there. Names count from 1 in list order, A being 1 and E being 5.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kb/insert_method.h"
#include "kb/kb_test_support.h"
#include "kb/reverse_augmentation.h"
#include "platform/headless_console.h"
#include "ui/console_loading.h"

namespace kompendium {
namespace {

using testing_support::CreateKb;
using testing_support::SetNames;
using testing_support::Shown;

using Method = std::array<std::string, 4>;  // S1, P, S2, description
// Filled pairs of every stored cell, keyed by (S1, P).
using Cells = std::map<std::pair<int, int>, std::vector<int32_t>>;

class ReverseAugmentationTest : public ::testing::Test {
 protected:
  // Loads the methods as the base loader would, then augments.
  void Run(const std::vector<Method>& methods) {
    // Starting from an empty knowledge base lets a test call Run several times.
    kb_ = KnowledgeBase();
    CreateKb(kb_, 6, 2, 20, 3);
    SetNames(kb_, {"A", "B", "C", "D", "E"}, {"X"});
    for (const Method& m : methods) InsertMethod(kb_, m[0], m[1], m[2], m[3]);
    // Set by hand because no base file is read here. It must hold the count before the pass, as
    // the total is checked as this number plus the exchanges.
    kb_.BaseMethodCount = kb_.DescriptionCount;
    io_.screen().Clear();
    ReverseAugmentation(kb_, io_);
  }
  Cells StoredCells() const {
    Cells cells;
    kb_.ReactionTable.ForEachCell([&](int s1, int p, int32_t cell) {
      // The entry is made before the pairs are walked, so a cell without filled pairs would still
      // show up as an empty list.
      std::vector<int32_t>& pairs = cells[{s1, p}];
      for (const NumberedPair& n :
           kb_.ReactionTable.Pairs(cell, PairWalk::kFilled)) {
        // A pair gives two numbers, second substrate and then description, in the order of the
        // cell. {3, 1, 3, 2} is therefore C with description 1, then C with description 2.
        pairs.push_back(n.pair.second_substrate);
        pairs.push_back(n.pair.description);
      }
    });
    return cells;
  }

  KnowledgeBase kb_;
  HeadlessConsole io_;
};

TEST_F(ReverseAugmentationTest, MainSecondSubstrateIsStoredBothWays) {
  Run({{"A", "B", "C", "d"}});
  // A+C->B sits in cell (1, 2) as second substrate 3. Its exchange sits in cell (3, 2) as second
  // substrate 1, and both point to description 1.
  EXPECT_EQ(StoredCells(), (Cells{{{1, 2}, {3, 1}}, {{3, 2}, {1, 1}}}));
  EXPECT_EQ(kb_.DescriptionCount, 1);
  EXPECT_EQ(kb_.SubstrateCounts[1], 1);
  EXPECT_EQ(kb_.SubstrateCounts[3], 1);
  // The product counts both pairs, while each substrate counts the one where it comes first.
  EXPECT_EQ(kb_.ProductCounts[2], 2);
  EXPECT_EQ(kb_.ExchangeCount, 1);
  EXPECT_EQ(kb_.TotalMethodCount, 2);
  EXPECT_EQ(kb_.DescriptionToUse, -1);
  EXPECT_EQ(kb_.QuietDuplicates, 1);
  EXPECT_EQ(Shown(io_.screen().Dump()),
            "Dodano  1  metod poprzez zamiane substratow miejscami.");
  // Seven characters of "Dodano " in colour 7, then the number with its two blanks in colour 15,
  // shown as F.
  EXPECT_EQ(io_.screen().DumpForeground().substr(0, 12), "7777777FFF77");
}

TEST_F(ReverseAugmentationTest, EdgeCasesCountOnlyThePairsAdded) {
  struct Case {
    const char* what;
    std::vector<Method> methods;
    int exchanged;
    Cells cells;
  };
  // An exchange counts only if its pair is new. With equal texts the two methods are already each
  // other's exchange, so nothing is added; with different texts each cell gains a second pair
  // carrying the other's description.
  const std::vector<Case> cases = {
      {"auxiliary second substrate",
       {{"A", "B", "X", "d"}},
       0,
       {{{1, 2}, {10001, 1}}}},
      {"equal substrates", {{"A", "B", "A", "d"}}, 0, {{{1, 2}, {1, 1}}}},
      {"each other's exchange, same text",
       {{"A", "B", "C", "d"}, {"C", "B", "A", "d"}},
       0,
       {{{1, 2}, {3, 1}}, {{3, 2}, {1, 2}}}},
      {"each other's exchange, other texts",
       {{"A", "B", "C", "d"}, {"C", "B", "A", "e"}},
       2,
       {{{1, 2}, {3, 1, 3, 2}}, {{3, 2}, {1, 2, 1, 1}}}},
      {"first substrates earlier in the list",
       {{"A", "E", "B", "1"}, {"C", "E", "D", "2"}},
       2,
       {{{1, 5}, {2, 1}},
        {{2, 5}, {1, 1}},
        {{3, 5}, {4, 2}},
        {{4, 5}, {3, 2}}}},
      {"first substrates later in the list",
       {{"B", "E", "A", "1"}, {"D", "E", "C", "2"}},
       2,
       {{{1, 5}, {2, 1}},
        {{2, 5}, {1, 1}},
        {{3, 5}, {4, 2}},
        {{4, 5}, {3, 2}}}},
      // The pair added to (B, P) behind (C, 2) is visited when the pass
      // reaches B and found present there.
      {"reverse pair visited again",
       {{"A", "E", "B", "1"}, {"B", "E", "C", "2"}},
       2,
       {{{1, 5}, {2, 1}}, {{2, 5}, {3, 2, 1, 1}}, {{3, 5}, {2, 2}}}},
  };
  for (const Case& c : cases) {
    Run(c.methods);
    EXPECT_EQ(kb_.ExchangeCount, c.exchanged) << c.what;
    EXPECT_EQ(kb_.TotalMethodCount, kb_.BaseMethodCount + c.exchanged)
        << c.what;
    EXPECT_EQ(StoredCells(), c.cells) << c.what;
    // Exchanged pairs reuse the description of their method, so the pass adds none.
    EXPECT_EQ(kb_.DescriptionCount, kb_.BaseMethodCount) << c.what;
  }
}

}  // namespace
}  // namespace kompendium
