#include "kb/reverse_augmentation.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kb/cell_order.h"
#include "kb/insertion_batch.h"
#include "kb/kb_error.h"
#include "kb/parallel_parts.h"
#include "kb/part_array.h"

namespace kompendium {

namespace {

// The fewest cells (or substances) worth a part of their own.
constexpr size_t kCellsPerPart = size_t{1} << 10;

// The walk itself, one insertion at a time: the cells in (S1, P) order,
// cells and pairs added during the walk included.
void ExchangeOneByOne(KnowledgeBase& kb, LoadReporter& reporter,
                      const std::vector<SubstanceCode>& first) {
  const SparseReactionTable& table = kb.ReactionTable;
  auto loaded = [&](int code) { return code >= 1 && code <= kb.MainCount; };
  table.ForEachCell([&](int s1, int p, int32_t cell) {
    // The walk reads the cell afresh at every step, so the insertions below
    // may grow the table while it runs.
    for (const NumberedPair& n : table.Pairs(cell, PairWalk::kLeading)) {
      const SubstanceCode v = n.pair.second_substrate;
      if (kb.IsAux(v)) continue;
      kb.DescriptionToUse = n.pair.description;
      // No new description is stored while DescriptionToUse is set, so the
      // view stays valid through the insertion.
      const std::string_view description =
          kb.DescriptionOf(kb.DescriptionToUse);
      InsertResult result;
      if (loaded(v) && loaded(p) && loaded(s1)) {
        result = InsertMethodCodes(kb, first[static_cast<size_t>(v)],
                                   first[static_cast<size_t>(p)],
                                   first[static_cast<size_t>(s1)], description);
        reporter.Inserted(kb, result,
                          ReportedMethod(kb, result, v, p, s1, description));
      } else {
        // A code without a loaded name: the lookup of its (empty) name
        // decides, as for any name.
        const std::string second = kb.NameOfCode(v);
        const std::string product = kb.NameOfCode(p);
        const std::string first_name = kb.NameOfCode(s1);
        result = InsertMethod(kb, second, product, first_name, description);
        reporter.Inserted(
            kb, result,
            result.outcome == InsertOutcome::kStored
                ? MethodText{{}, {}, {}, description}
                : MethodText{second, product, first_name, description});
      }
      if (IsFatal(result.outcome)) FailWith(FailureLines(kb, result));
      if (result.outcome == InsertOutcome::kStored) ++kb.ExchangeCount;
    }
  });
}

// The same walk as one batch, when that gives the same table: every code is
// a loaded name that is its own first listing, and no cell has an empty
// pair before a filled one. Then a pair that the walk stores in a cell it
// reaches later, (s1, d) in cell (v, p), is exchanged back into (s1, p),
// where its source (v, d) stands before any empty pair: found present, it
// changes nothing. So only the pairs there before the walk count, in the
// walk's order, and they can go in as one batch. Each of them is reported;
// the exchanges found present by their own source are not. False, with
// nothing changed, when the batch would not do (or one of its insertions
// is fatal: the walk then stops as one by one).
bool ExchangeAtOnce(KnowledgeBase& kb, LoadReporter& reporter,
                    const std::vector<SubstanceCode>& first) {
  const SparseReactionTable& table = kb.ReactionTable;
  auto own_first = [&](SubstanceCode code) {
    return code >= 1 && code <= kb.MainCount &&
           first[static_cast<size_t>(code)] == code;
  };
  const UnclearedVector<CellOrdered> order = CellOrder(
      table.cell_count(), table.max_main(),
      [&](uint32_t c) { return table.CellS1(static_cast<int32_t>(c)); },
      [&](uint32_t c) { return table.CellP(static_cast<int32_t>(c)); });
  // The pairs in parts of the cells at once, joined in order. An item
  // names its description by number (its text lies anywhere: the batch
  // reads it only to compare it with another).
  const size_t parts = PartCount(order.size(), kCellsPerPart);
  std::vector<std::vector<BatchItem>> part_items(parts);
  std::vector<uint8_t> refused(parts, 0);
  RunParts(parts, [&](size_t part) {
    std::vector<BatchItem>& items = part_items[part];
    const size_t end = PartBegin(order.size(), parts, part + 1);
    for (size_t k = PartBegin(order.size(), parts, part); k < end; ++k) {
      const auto cell = static_cast<int32_t>(order[k].item);
      const SubstanceCode s1 = table.CellS1(cell);
      const SubstanceCode p = table.CellP(cell);
      bool hole = false;
      for (int pair = 1; pair <= table.StoredPairs(cell); ++pair) {
        const MethodPair m = table.PairOf(cell, pair);
        if (m.second_substrate == 0) {
          hole = true;
          continue;
        }
        if (hole || (!kb.IsAux(m.second_substrate) &&
                     (!own_first(m.second_substrate) || !own_first(p) ||
                      !own_first(s1)))) {
          refused[part] = 1;
          return;
        }
        if (kb.IsAux(m.second_substrate)) continue;
        items.push_back(
            BatchItem{m.second_substrate, p, s1, m.description, {}});
      }
    }
  });
  if (std::find(refused.begin(), refused.end(), 1) != refused.end()) {
    return false;
  }
  // Joined in parts at once too.
  const PartArray<BatchItem> items = JoinedInParts(part_items);
  const InsertionBatch batch(kb, items);
  if (batch.first_fatal() != items.size()) return false;
  batch.Apply(kb);
  // Runs of stored methods in one report each (LoadReporter::StoredRun).
  StoredRunReport stored_run(reporter, kb);
  auto report_stored_run = [&] {
    kb.ExchangeCount += static_cast<int32_t>(stored_run.Report());
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const InsertResult& result = batch.results()[i];
    if (result.outcome == InsertOutcome::kStored) {
      stored_run.Add();
      continue;
    }
    report_stored_run();
    const BatchItem& item = items[i];
    reporter.Inserted(kb, result,
                      ReportedMethod(kb, result, item.s1, item.p, item.s2,
                                     kb.DescriptionOf(item.description)));
  }
  report_stored_run();
  return true;
}

void Augment(KnowledgeBase& kb, LoadReporter& reporter, bool at_once) {
  kb.QuietDuplicates = true;
  kb.ExchangeCount = 0;
  // The exchange goes by the names: the code of a name is the first code
  // holding it, found once per substance here instead of once per method.
  // When the index holds as many names as the list, no name is listed
  // twice, and every code is the first of its name.
  std::vector<SubstanceCode> first(static_cast<size_t>(kb.MainCount) + 1, 0);
  const size_t codes = static_cast<size_t>(kb.MainCount);
  const bool all_first = kb.MainIndex.size() == codes;
  RunPartsOver(codes, PartCount(codes, kCellsPerPart), [&](size_t i, size_t) {
    first[i + 1] = all_first ? static_cast<SubstanceCode>(i + 1)
                             : kb.MainIndex.Find(kb.MainNames[i + 1]);
  });
  if (!at_once || !ExchangeAtOnce(kb, reporter, first)) {
    ExchangeOneByOne(kb, reporter, first);
  }
  kb.DescriptionToUse = -1;
  kb.TotalMethodCount = kb.ExchangeCount + kb.BaseMethodCount;
}

}  // namespace

void ReverseAugmentation(KnowledgeBase& kb, LoadReporter& reporter) {
  Augment(kb, reporter, true);
}

void ReverseAugmentationOneByOne(KnowledgeBase& kb, LoadReporter& reporter) {
  Augment(kb, reporter, false);
}

}  // namespace kompendium
