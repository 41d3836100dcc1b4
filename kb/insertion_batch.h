// Many insertions made at once, with exactly the outcomes that
// InsertMethodCodes would give them one after another in the order given.
//
// Loading inserts a million methods or more. One at a time, each insertion
// probes the cell hash, walks a cell somewhere in a table of hundreds of
// megabytes and may move the cell to make room: cache misses all the way. A
// batch instead orders its items by cell (cell_order.h), works out each
// cell's insertions in one go from the cell's pairs as they stand, and then
// makes the whole table in one sequential pass (SparseReactionTable::Assign).
//
// The outcomes are worked out first without changing anything, so a caller
// can see whether the batch is one it may apply at once (for example: none
// fatal) and otherwise insert the items one by one instead.
#ifndef KOMPENDIUM_KB_INSERTION_BATCH_H_
#define KOMPENDIUM_KB_INSERTION_BATCH_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "kb/cell_order.h"
#include "kb/insert_method.h"
#include "kb/knowledge_base.h"
#include "kb/parallel_parts.h"
#include "kb/part_array.h"

namespace kompendium {

// Adds to the substance counts the items stored in `cells` (ascending by
// first substrate; stored_of(cell) gives a cell's count): one addition a
// cell for its product, one a run of cells for their first substrate,
// instead of two an item, which in parts at once would all meet on the
// counts of the hub substances. add(counter, n) adds n to a counter.
template <typename Cell, typename StoredOf, typename Add>
void AddStoredCounts(KnowledgeBase& kb, std::span<const Cell> cells,
                     StoredOf stored_of, Add add) {
  for (size_t c = 0; c < cells.size();) {
    const SubstanceCode s1 = cells[c].s1;
    int32_t stored = 0;
    for (; c < cells.size() && cells[c].s1 == s1; ++c) {
      const auto n = static_cast<int32_t>(stored_of(cells[c]));
      stored += n;
      add(kb.ProductCounts[static_cast<size_t>(cells[c].p)], n);
    }
    add(kb.SubstrateCounts[static_cast<size_t>(s1)], stored);
  }
}
// The two ways of adding: by parts at once, and alone.
inline void AddAtomically(int32_t& counter, int32_t n) {
  std::atomic_ref<int32_t>(counter).fetch_add(n, std::memory_order_relaxed);
}
inline void AddInPlace(int32_t& counter, int32_t n) { counter += n; }

// The new texts of `n` items that lie outside the adopted text of `kb`'s
// descriptions, and their bytes; new_text(i) is item i's new text, or null
// for an item that stores none. Only when no text lies outside (an empty
// one too: storing it appends to the table's own buffer) may the texts be
// stored in parts at once, each writing its own entry only.
struct TextsOutside {
  size_t count = 0;
  size_t bytes = 0;
};
template <typename NewText>
TextsOutside TextsOutsideAdopted(const KnowledgeBase& kb, size_t n,
                                 size_t parts, NewText new_text) {
  std::vector<TextsOutside> part_outside(parts);
  RunPartsOver(n, parts, [&](size_t i, size_t part) {
    const std::string_view* text = new_text(i);
    if (text != nullptr && !kb.Descriptions.Adopted(*text)) {
      ++part_outside[part].count;
      part_outside[part].bytes += text->size();
    }
  });
  TextsOutside outside;
  for (const TextsOutside& o : part_outside) {
    outside.count += o.count;
    outside.bytes += o.bytes;
  }
  return outside;
}

// One insertion: the method "s1 + s2 -> p".
struct BatchItem {
  SubstanceCode s1 = 0;
  SubstanceCode p = 0;
  SubstanceCode s2 = 0;
  // What DescriptionToUse would be for it: -1 stores `text` as a new
  // description, a number above 0 uses that description, 0 is invalid.
  int32_t description = -1;
  // The text of a new description; must stay valid while the batch is
  // used. An item of a stored description needs none: the batch reads it
  // from the table in the few cases it compares texts.
  std::string_view text;
};

class InsertionBatch {
 public:
  // The fewest items worth a part of their own (parallel_parts.h).
  static constexpr size_t kItemsPerPart = size_t{1} << 11;

  // Works out the outcomes of `items` inserted in order into `kb` as it
  // stands, changing nothing. `items` must outlive the batch. The cells
  // are worked out in parts at once, of `items_per_part` items or more.
  InsertionBatch(const KnowledgeBase& kb, std::span<const BatchItem> items,
                 size_t items_per_part = kItemsPerPart);

  // The result of each item, as InsertMethodCodes would return it at its
  // turn (a new description gets the number it would be given). Results
  // after the first fatal one are not meaningful: one by one, loading stops
  // there.
  std::span<const InsertResult> results() const { return results_; }
  // The first item with a fatal outcome (IsFatal), or the number of items.
  size_t first_fatal() const { return first_fatal_; }
  // Items found already present.
  size_t present_count() const { return present_; }

  // Makes the insertions: the stored items' pairs, their new descriptions,
  // the substance counts and DescriptionCount, as inserting them one by one
  // would leave them. Only for a batch without a fatal outcome, and with
  // `kb` as it was when the batch was made.
  void Apply(KnowledgeBase& kb) const;

 private:
  // A cell the batch changes: its pairs after the batch, in the
  // final_pairs of its part, and how many of its items are stored. A
  // pair's description below 0 stands for the new description of item
  // -(description + 1).
  struct ChangedCell {
    SubstanceCode s1;
    SubstanceCode p;
    size_t start;
    size_t count;
    int32_t stored;
  };

  // The cells of order[begin, end) worked out: their items' results (in
  // results_) and the cells they change, whose pairs `start` counts in
  // `final_pairs` (a changed cell's pairs after the batch).
  struct CellsWorkedOut {
    std::vector<ChangedCell> changed;
    std::vector<MethodPair> final_pairs;
  };
  void WorkOutCells(const KnowledgeBase& kb, std::span<const CellOrdered> order,
                    size_t begin, size_t end, CellsWorkedOut& out);

  // In item order, once the cells are worked out: the numbers of the new
  // descriptions, the items found present, and where the insertions one by
  // one would have stopped.
  void NumberInItemOrder(const KnowledgeBase& kb);

  bool Same(const KnowledgeBase& kb, int32_t entry,
            const BatchItem& item) const;
  // The text an item inserts.
  static std::string_view TextOf(const KnowledgeBase& kb,
                                 const BatchItem& item) {
    return item.description > 0 ? kb.DescriptionOf(item.description)
                                : item.text;
  }
  int32_t Resolved(int32_t entry) const {
    return entry < 0 ? new_numbers_[static_cast<size_t>(-(entry + 1))] : entry;
  }

  std::span<const BatchItem> items_;
  size_t items_per_part_;
  PartArray<InsertResult> results_;
  // The cells the batch changes with their pairs after it, as the parts
  // worked them out: ascending (s1, p) within and across the parts.
  std::vector<CellsWorkedOut> worked_;
  // For an item stored with a new description, its number; else 0.
  PartArray<int32_t> new_numbers_;
  int32_t description_count_ = 0;  // DescriptionCount after the batch
  size_t first_fatal_ = 0;
  size_t present_ = 0;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_INSERTION_BATCH_H_
