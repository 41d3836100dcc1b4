/*
 * Checks the two bulk ways of inserting methods, InsertionBatch and StoreIntoEmptyTable, against
 * InsertMethodCodes called item by item. Each case builds two equal small knowledge bases, runs
 * the bulk code on one and the single insertions on the other, then compares the results and the
 * tables. Batch outcomes are compared up to and including the first fatal item, and Apply runs
 * just for cases without one. For StoreIntoEmptyTable a refusal must leave the tables as they were
 * built. Every case is repeated with several part sizes.
 */
#include "kb/insertion_batch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kb/insert_method.h"
#include "kb/kb_test_support.h"
#include "kb/store_into_empty_table.h"

namespace kompendium {
namespace {

// Substances A..F (codes 1..6) and one reagent R; three methods a cell;
// room for six descriptions, of which 1 ("stary") and 2 ("x") are stored,
// and cell (A, B) holds (C, 1), a blocked pair, then (D, 2).
void MakeKb(KnowledgeBase& kb) {
  testing_support::CreateKb(kb, 6, 1, 6, 3);
  testing_support::SetNames(kb, {"A", "B", "C", "D", "E", "F"}, {"R"});
  kb.Descriptions[1] = "stary";
  kb.Descriptions[2] = "x";
  kb.DescriptionCount = 2;
  kb.ReactionTable.SetPair(1, 2, 1, {3, 1});
  // Pair 2 stays empty, and the walk through a cell stops at the first empty pair. So (D, "x") in
  // pair 3 can be found present only after another item has filled pair 2: the case that looks for
  // it inserts "nowy" first.
  kb.ReactionTable.SetPair(1, 2, 3, {4, 2});
}

// The one reagent; the cases use it as a second substrate.
constexpr SubstanceCode kR = kAuxBase + 1;

struct Case {
  const char* what;
  std::vector<BatchItem> items;
  size_t first_fatal;  // the number of items when none is fatal
};

// Stops after the first fatal outcome but keeps that result, so a run stopped at item 2 returns
// three results. Changes `kb` as it goes, which makes it the expected state for ExpectSameTables.
std::vector<InsertResult> OneByOne(KnowledgeBase& kb,
                                   const std::vector<BatchItem>& items) {
  std::vector<InsertResult> results;
  for (const BatchItem& item : items) {
    // The description number travels in this field, not as an argument, so it has to be set anew
    // before each insertion.
    kb.DescriptionToUse = item.description;
    results.push_back(
        InsertMethodCodes(kb, item.s1, item.p, item.s2, item.text));
    if (IsFatal(results.back().outcome)) break;
  }
  kb.DescriptionToUse = -1;
  return results;
}

// Pairs are compared by position, so the same methods in another order within a cell fail. Code 0
// is included, which shows up anything stored or counted under it by mistake.
void ExpectSameTables(const KnowledgeBase& a, const KnowledgeBase& b) {
  for (int s1 = 0; s1 <= a.MaxMain; ++s1) {
    for (int p = 0; p <= a.MaxMain; ++p) {
      for (int pair = 1; pair <= a.ReactionTable.pair_count(); ++pair) {
        EXPECT_EQ(a.ReactionTable.Pair(s1, p, pair),
                  b.ReactionTable.Pair(s1, p, pair))
            << "cell " << s1 << "," << p << " pair " << pair;
      }
    }
    EXPECT_EQ(a.SubstrateCounts[static_cast<size_t>(s1)],
              b.SubstrateCounts[static_cast<size_t>(s1)]);
    EXPECT_EQ(a.ProductCounts[static_cast<size_t>(s1)],
              b.ProductCounts[static_cast<size_t>(s1)]);
  }
  EXPECT_EQ(a.DescriptionCount, b.DescriptionCount);
  EXPECT_TRUE(a.Descriptions == b.Descriptions);
}

TEST(InsertionBatchTest, GivesTheOutcomesAndTablesOfInsertionsOneByOne) {
  // Two descriptions are stored at the start, so new ones are numbered from 3. In the first case
  // the new texts get 3, 4, 5 and 6, filling the table exactly, and the two repeats report 3 and
  // 4. In the fourth case the fifth new text would need 7, past the limit of 6.
  const std::vector<Case> cases = {
      {"new texts in two cells, interleaved; a repeat is found present; the "
       "same second substrate with another text and the same text with "
       "another second substrate are stored",
       {{3, 4, 5, -1, "a"},
        {5, 6, kR, -1, "b"},
        {3, 4, 5, -1, "a"},
        {3, 4, 5, -1, "inny"},
        {3, 4, 6, -1, "a"},
        {5, 6, kR, -1, "b"}},
       6},
      {"the blocked pair of an old cell is taken first; a text equal to an "
       "old description under a new number is found present",
       {{1, 2, 5, -1, "nowy"}, {1, 2, 4, -1, "x"}, {1, 2, 3, -1, "stary"}},
       3},
      {"a full cell stops the batch",
       {{1, 2, 5, -1, "nowy"}, {2, 1, 3, -1, "c"}, {1, 2, 6, -1, "za duzo"}},
       2},
      {"more new descriptions than the table holds stop at the fifth",
       {{2, 3, 1, -1, "1"},
        {2, 4, 1, -1, "2"},
        {2, 5, 1, -1, "3"},
        {2, 6, 1, -1, "4"},
        {2, 6, 3, -1, "5"}},
       4},
      {"numbers reused as by the exchange: the same number is present, an "
       "equal text under another number too",
       {{4, 2, 1, 2, "x"},
        {4, 2, 1, 2, "x"},
        {4, 2, 1, 1, "stary"},
        {3, 2, 1, 1, "stary"}},
       4},
      {"invalid codes and an invalid description number are fatal",
       {{3, 4, 5, -1, "a"}, {7, 4, 5, -1, "b"}},
       1},
      {"description 0 at an empty pair", {{5, 5, 5, 0, "?"}}, 0},
  };
  // In one part, and in parts of a cell or two (each part begins at a
  // cell).
  for (const size_t per_part :
       {InsertionBatch::kItemsPerPart, size_t{1}, size_t{2}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(std::to_string(per_part) + " items a part");
      KnowledgeBase batch_kb;
      KnowledgeBase single_kb;
      MakeKb(batch_kb);
      MakeKb(single_kb);
      // Leaves `batch_kb` unchanged, so it is still in the state Apply requires further down. The
      // items live in `cases`, which outlives the batch.
      const InsertionBatch batch(batch_kb, c.items, per_part);
      const std::vector<InsertResult> expected = OneByOne(single_kb, c.items);
      ASSERT_EQ(batch.first_fatal(), c.first_fatal);
      // With a fatal item at 1 of 2, both results are expected; with none among 6 items, the
      // minimum gives 6 and not 7.
      ASSERT_EQ(expected.size(), std::min(c.items.size(), c.first_fatal + 1));
      // Runs over the expected results, since the batch has an entry for every item but those
      // after the first fatal one mean nothing.
      for (size_t i = 0; i < expected.size(); ++i) {
        const InsertResult& got = batch.results()[i];
        EXPECT_EQ(got.outcome, expected[i].outcome) << "item " << i;
        EXPECT_EQ(got.pair, expected[i].pair) << "item " << i;
        EXPECT_EQ(got.description, expected[i].description) << "item " << i;
        EXPECT_EQ(got.s2, expected[i].s2) << "item " << i;
      }
      // Apply may be called only when no outcome is fatal.
      if (c.first_fatal == c.items.size()) {
        batch.Apply(batch_kb);
        ExpectSameTables(batch_kb, single_kb);
      }
    }
  }
}

// Into a table without a cell (description 1 stored already), items that
// all go in are stored in one pass as one by one; any item that one by one
// would not store refuses the lot, and nothing changes.
TEST(InsertionBatchTest, StoreIntoEmptyTableStoresAsOneByOneOrRefuses) {
  // One description is stored and six fit, so five new ones, 2 to 6, can go in: the first case
  // uses all five, and the case with six new texts must be refused.
  auto make = [](KnowledgeBase& kb, bool with_cell) {
    testing_support::CreateKb(kb, 6, 1, 6, 3);
    testing_support::SetNames(kb, {"A", "B", "C", "D", "E", "F"}, {"R"});
    kb.Descriptions[1] = "stary";
    kb.DescriptionCount = 1;
    if (with_cell) kb.ReactionTable.SetPair(1, 2, 1, {3, 1});
  };
  struct StoreCase {
    const char* what;
    std::vector<BatchItem> items;
    // What StoreIntoEmptyTable should return: true when it stores the whole lot, false when it
    // refuses.
    bool stored;
    bool with_cell = false;
  };
  const std::vector<StoreCase> cases = {
      {"cells interleaved; the same second substrate with another text and "
       "the same text with another second substrate; a reagent",
       {{3, 4, 5, -1, "a"},
        {5, 6, kR, -1, "b"},
        {3, 4, 5, -1, "inny"},
        {3, 4, 6, -1, "a"},
        {1, 2, 3, -1, "a"}},
       true},
      {"a repeat in its cell would be found present",
       {{3, 4, 5, -1, "a"}, {5, 6, 1, -1, "b"}, {3, 4, 5, -1, "a"}},
       false},
      {"a fourth item in a cell of three pairs",
       {{3, 4, 1, -1, "1"},
        {3, 4, 2, -1, "2"},
        {3, 4, 5, -1, "3"},
        {3, 4, 6, -1, "4"}},
       false},
      {"six new descriptions where five fit",
       {{2, 3, 1, -1, "1"},
        {2, 4, 1, -1, "2"},
        {2, 5, 1, -1, "3"},
        {2, 6, 1, -1, "4"},
        {3, 6, 1, -1, "5"},
        {4, 6, 1, -1, "6"}},
       false},
      {"a description given by number", {{3, 4, 5, 1, "stary"}}, false},
      {"an invalid code", {{3, 4, 5, -1, "a"}, {7, 4, 5, -1, "b"}}, false},
      {"a table with a cell already", {{3, 4, 5, -1, "a"}}, false, true},
  };
  for (const size_t per_part :
       {InsertionBatch::kItemsPerPart, size_t{1}, size_t{2}}) {
    for (const StoreCase& c : cases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(std::to_string(per_part) + " items a part");
      KnowledgeBase kb;
      KnowledgeBase expected;
      make(kb, c.with_cell);
      make(expected, c.with_cell);
      ASSERT_EQ(StoreIntoEmptyTable(kb, c.items, per_part), c.stored);
      if (c.stored) {
        // Brings `expected` to the state after single insertions, and confirms that the case
        // really is one where each item is stored.
        for (const InsertResult& r : OneByOne(expected, c.items)) {
          ASSERT_EQ(r.outcome, InsertOutcome::kStored);
        }
      }
      // After a refusal `expected` is still as `make` built it, so this also checks that nothing
      // was changed.
      ExpectSameTables(kb, expected);
    }
  }
}

}  // namespace
}  // namespace kompendium
