#include "kb/insertion_batch.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "kb/parallel_parts.h"

namespace kompendium {

namespace {
// How many items ahead the cell-ordered walk fetches.
constexpr size_t kLookAhead = 8;
}  // namespace

bool InsertionBatch::Same(const KnowledgeBase& kb, int32_t entry,
                          const BatchItem& item) const {
  // The same number is the same text; otherwise the texts decide, as the
  // one-by-one duplicate check compares them.
  if (entry > 0 && entry == item.description) return true;
  const std::string_view stored =
      entry < 0 ? items_[static_cast<size_t>(-(entry + 1))].text
                : kb.DescriptionOf(entry);
  return stored == TextOf(kb, item);
}

void InsertionBatch::WorkOutCells(const KnowledgeBase& kb,
                                  std::span<const CellOrdered> order,
                                  size_t begin, size_t end,
                                  CellsWorkedOut& out) {
  const SparseReactionTable& table = kb.ReactionTable;
  const std::span<const BatchItem> items = items_;
  std::vector<MethodPair> pairs;
  const int pair_count = table.pair_count();
  // Room for a cell and a pair for each item, what a new table needs, so
  // that the arrays seldom move.
  out.changed.reserve(end - begin);
  out.final_pairs.reserve(end - begin);
  for (size_t k = begin; k < end;) {
    const CellOrdered head = order[k];
    if (head.s1 == 0) {  // an invalid item
      ++k;
      continue;
    }
    size_t cell_end = k + 1;
    while (cell_end < end && order[cell_end].s1 == head.s1 &&
           order[cell_end].p == head.p) {
      ++cell_end;
    }
    const int32_t cell = table.Find(head.s1, head.p);
    pairs.clear();
    if (cell >= 0) {
      for (int pair = 1; pair <= table.StoredPairs(cell); ++pair) {
        pairs.push_back(table.PairOf(cell, pair));
      }
    }
    int32_t stored_here = 0;
    for (; k < cell_end; ++k) {
      const size_t i = order[k].item;
      // The items are read in cell order, out of their own order: fetch
      // ahead.
      if (k + kLookAhead < end) {
        __builtin_prefetch(&items[order[k + kLookAhead].item]);
        __builtin_prefetch(&results_[order[k + kLookAhead].item], 1);
      }
      const BatchItem& item = items[i];
      InsertResult& r = results_[i];
      size_t at = 0;
      for (; at < pairs.size(); ++at) {
        if (pairs[at].second_substrate == 0) break;
        if (pairs[at].second_substrate == item.s2 &&
            Same(kb, pairs[at].description, item)) {
          break;
        }
      }
      r.pair = static_cast<int>(at) + 1;
      if (at == pairs.size() &&
          pairs.size() == static_cast<size_t>(pair_count)) {
        r.outcome = InsertOutcome::kCellFull;
        r.pair = pair_count + 1;
      } else if (at < pairs.size() && pairs[at].second_substrate != 0) {
        r.outcome = InsertOutcome::kAlreadyPresent;
        r.description = pairs[at].description;  // resolved below
      } else if (item.description == 0) {
        r.outcome = InsertOutcome::kNoOldDescription;
      } else {
        const int32_t entry = item.description > 0
                                  ? item.description
                                  : -static_cast<int32_t>(i) - 1;
        const MethodPair stored{item.s2, entry};
        if (at == pairs.size()) {
          pairs.push_back(stored);
        } else {
          pairs[at] = stored;
        }
        r.description = entry;
        ++stored_here;
      }
    }
    if (stored_here > 0) {
      out.changed.push_back(
          {head.s1, head.p, out.final_pairs.size(), pairs.size(), stored_here});
      out.final_pairs.insert(out.final_pairs.end(), pairs.begin(), pairs.end());
    }
  }
}

InsertionBatch::InsertionBatch(const KnowledgeBase& kb,
                               std::span<const BatchItem> items,
                               size_t items_per_part)
    : items_(items), items_per_part_(items_per_part) {
  const SparseReactionTable& table = kb.ReactionTable;
  const size_t n = items.size();
  // The results and the numbers are made in parts at once, each part
  // touching its own fresh pages.
  results_ = PartArray<InsertResult>(n, items_per_part, [&](size_t i) {
    const BatchItem& item = items[i];
    InsertResult r;
    r.s1 = item.s1;
    r.p = item.p;
    r.s2 = item.s2;
    if (!ValidMethodCodes(kb, item.s1, item.p, item.s2)) {
      r.outcome = InsertOutcome::kInvalidCodes;
    }
    return r;
  });
  new_numbers_ =
      PartArray<int32_t>(n, items_per_part, [](size_t) { return int32_t{0}; });
  auto valid = [&](uint32_t i) {
    return results_[i].outcome != InsertOutcome::kInvalidCodes;
  };
  // Invalid items take no part: they sort as cell (0, 0) and are skipped.
  const UnclearedVector<CellOrdered> order = CellOrder(
      n, table.max_main(),
      [&](uint32_t i) { return valid(i) ? items[i].s1 : 0; },
      [&](uint32_t i) { return valid(i) ? items[i].p : 0; });

  // Each cell's insertions in one go, on a copy of its pairs; the cells
  // are independent, so parts of them are worked out at once.
  const size_t parts = PartCount(n, items_per_part);
  const std::vector<size_t> bounds = CellPartBounds(order, parts);
  worked_.resize(parts);
  RunParts(parts, [&](size_t i) {
    WorkOutCells(kb, order, bounds[i], bounds[i + 1], worked_[i]);
  });
  NumberInItemOrder(kb);
}

void InsertionBatch::NumberInItemOrder(const KnowledgeBase& kb) {
  const size_t n = items_.size();
  description_count_ = kb.DescriptionCount;
  first_fatal_ = n;
  present_ = 0;
  auto is_new = [&](size_t i) {
    return results_[i].outcome == InsertOutcome::kStored &&
           items_[i].description < 0;
  };
  // Each part's new texts, and where its first fatal outcome stands (its
  // end when none), counted at once.
  const size_t parts = PartCount(n, items_per_part_);
  auto begin = [&](size_t part) { return PartBegin(n, parts, part); };
  struct Counted {
    int64_t news;
    size_t fatal;
  };
  std::vector<Counted> counted(parts);
  RunParts(parts, [&](size_t part) {
    const size_t end = begin(part + 1);
    Counted c{0, end};
    for (size_t i = begin(part); i < end; ++i) {
      if (IsFatal(results_[i].outcome)) {
        c.fatal = i;
        break;
      }
      if (is_new(i)) ++c.news;
    }
    counted[part] = c;
  });
  // The parts before the first one where the insertions stop, by a fatal
  // outcome or a description number that does not fit, are numbered at
  // once; from that one on, the items go one by one.
  const int64_t last_number = std::min<int64_t>(
      kb.MaxDescriptions, static_cast<int64_t>(kb.Descriptions.size()) - 1);
  std::vector<int32_t> first_number(parts, 0);
  size_t whole = 0;
  int64_t number = description_count_;
  for (; whole < parts; ++whole) {
    const Counted& c = counted[whole];
    if (c.fatal != begin(whole + 1) || number + c.news > last_number) break;
    first_number[whole] = static_cast<int32_t>(number);
    number += c.news;
  }
  std::vector<size_t> present(whole, 0);
  RunParts(whole, [&](size_t part) {
    int32_t next = first_number[part];
    size_t present_here = 0;
    const size_t end = begin(part + 1);
    for (size_t i = begin(part); i < end; ++i) {
      if (is_new(i)) {
        new_numbers_[i] = ++next;
        results_[i].description = next;
      } else if (results_[i].outcome == InsertOutcome::kAlreadyPresent) {
        ++present_here;
      }
    }
    present[part] = present_here;
  });
  description_count_ = static_cast<int32_t>(number);
  for (size_t i = begin(whole); i < n; ++i) {
    InsertResult& r = results_[i];
    if (is_new(i)) {
      const int32_t next = description_count_ + 1;
      if (next > last_number) {
        r.outcome = InsertOutcome::kTooManyDescriptions;
        r.description = next;
      } else {
        description_count_ = next;
        new_numbers_[i] = next;
        r.description = next;
      }
    } else if (r.outcome == InsertOutcome::kAlreadyPresent) {
      r.description = Resolved(r.description);
      ++present_;
    }
    if (IsFatal(r.outcome)) {
      first_fatal_ = i;
      break;
    }
  }
  // An item found present names the description of an earlier item, now
  // numbered.
  for (const size_t p : present) present_ += p;
  RunParts(whole, [&](size_t part) {
    if (present[part] == 0) return;
    const size_t end = begin(part + 1);
    for (size_t i = begin(part); i < end; ++i) {
      InsertResult& r = results_[i];
      if (r.outcome == InsertOutcome::kAlreadyPresent) {
        r.description = Resolved(r.description);
      }
    }
  });
}

void InsertionBatch::Apply(KnowledgeBase& kb) const {
  SparseReactionTable& table = kb.ReactionTable;
  const size_t item_count = items_.size();
  const size_t parts = PartCount(item_count, items_per_part_);
  // (Only stored items have new numbers.)
  const TextsOutside outside =
      TextsOutsideAdopted(kb, item_count, parts, [&](size_t i) {
        return new_numbers_[i] > 0 ? &items_[i].text : nullptr;
      });
  kb.Descriptions.Reserve(outside.bytes);
  auto store = [&](size_t i) {
    if (new_numbers_[i] > 0) {
      kb.Descriptions.Set(static_cast<size_t>(new_numbers_[i]), items_[i].text);
    }
  };
  auto stored = [](const ChangedCell& c) { return c.stored; };
  if (outside.count == 0) {
    // Every new text lies in the adopted text, so storing one writes its
    // own entry only: the items are stored in parts at once, the counts
    // added atomically.
    RunPartsOver(item_count, parts, [&](size_t i, size_t) { store(i); });
    RunParts(worked_.size(), [&](size_t k) {
      AddStoredCounts(kb, std::span<const ChangedCell>(worked_[k].changed),
                      stored, AddAtomically);
    });
  } else {
    for (size_t i = 0; i < item_count; ++i) store(i);
    for (const CellsWorkedOut& w : worked_) {
      AddStoredCounts(kb, std::span<const ChangedCell>(w.changed), stored,
                      AddInPlace);
    }
  }
  kb.DescriptionCount = description_count_;

  // The table again, in (s1, p) order: the cells the batch left as they
  // were, merged with the ones it changed. The merge runs in segments at
  // once, one for each part with changed cells: a segment takes the old
  // cells from its part's first changed cell (from the start, for the
  // first segment) up to the next segment's, and is counted first, then
  // written to its place.
  std::vector<const CellsWorkedOut*> segments;
  for (const CellsWorkedOut& w : worked_) {
    if (!w.changed.empty()) segments.push_back(&w);
  }
  if (segments.empty()) return;
  const size_t old_cells = table.cell_count();
  const UnclearedVector<CellOrdered> old_order = CellOrder(
      old_cells, table.max_main(),
      [&](uint32_t c) { return table.CellS1(static_cast<int32_t>(c)); },
      [&](uint32_t c) { return table.CellP(static_cast<int32_t>(c)); });
  auto before = [](SubstanceCode s1, SubstanceCode p, SubstanceCode s1b,
                   SubstanceCode pb) {
    return s1 < s1b || (s1 == s1b && p < pb);
  };
  const size_t n = segments.size();
  std::vector<size_t> old_from(n + 1, old_cells);
  old_from[0] = 0;
  for (size_t k = 1; k < n; ++k) {
    const ChangedCell& first = segments[k]->changed.front();
    old_from[k] = static_cast<size_t>(
        std::lower_bound(old_order.begin(), old_order.end(), first,
                         [&](const CellOrdered& o, const ChangedCell& c) {
                           return before(o.s1, o.p, c.s1, c.p);
                         }) -
        old_order.begin());
  }
  // Segment k as cells in order: old(cell) for an old cell kept,
  // changed(cell, pairs) for a changed one.
  auto merge = [&](size_t k, auto&& old, auto&& changed) {
    const CellsWorkedOut& w = *segments[k];
    size_t next_old = old_from[k];
    const size_t end_old = old_from[k + 1];
    for (const ChangedCell& c : w.changed) {
      while (next_old < end_old &&
             before(old_order[next_old].s1, old_order[next_old].p, c.s1, c.p)) {
        old(static_cast<int32_t>(old_order[next_old++].item));
      }
      // The changed cell itself replaces its old form.
      if (next_old < end_old && old_order[next_old].s1 == c.s1 &&
          old_order[next_old].p == c.p) {
        ++next_old;
      }
      changed(c, w.final_pairs.data() + c.start);
    }
    while (next_old < end_old) {
      old(static_cast<int32_t>(old_order[next_old++].item));
    }
  };
  std::vector<size_t> first_run(n + 1, 0);
  std::vector<size_t> first_pair(n + 1, 0);
  RunParts(n, [&](size_t k) {
    size_t runs = 0;
    size_t pairs = 0;
    merge(
        k,
        [&](int32_t cell) {
          ++runs;
          pairs += static_cast<size_t>(table.StoredPairs(cell));
        },
        [&](const ChangedCell& c, const MethodPair*) {
          ++runs;
          pairs += c.count;
        });
    first_run[k + 1] = runs;
    first_pair[k + 1] = pairs;
  });
  for (size_t k = 0; k < n; ++k) {
    first_run[k + 1] += first_run[k];
    first_pair[k + 1] += first_pair[k];
  }
  PartArray<SparseReactionTable::CellRun> runs =
      PartArray<SparseReactionTable::CellRun>::Unset(first_run[n]);
  UnclearedVector<int32_t> slots(2 * first_pair[n]);
  RunParts(n, [&](size_t k) {
    size_t run = first_run[k];
    size_t pair = first_pair[k];
    merge(
        k,
        [&](int32_t cell) {
          const int room = table.StoredPairs(cell);
          for (int i = 1; i <= room; ++i)
            SparseReactionTable::PutPair(slots, pair++, table.PairOf(cell, i));
          runs.Set(run++, {table.CellS1(cell), table.CellP(cell),
                           static_cast<uint32_t>(room)});
        },
        [&](const ChangedCell& c, const MethodPair* final_pairs) {
          for (size_t i = 0; i < c.count; ++i) {
            MethodPair m = final_pairs[i];
            m.description = Resolved(m.description);
            SparseReactionTable::PutPair(slots, pair++, m);
          }
          runs.Set(run++, {c.s1, c.p, static_cast<uint32_t>(c.count)});
        });
  });
  table.Assign(runs, std::move(slots));
}

}  // namespace kompendium
