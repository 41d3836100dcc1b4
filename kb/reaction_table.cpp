#include "kb/reaction_table.h"

#include <algorithm>
#include <utility>

#include "kb/parallel_parts.h"

namespace kompendium {

namespace {
const std::vector<SparseReactionTable::Entry> kNoEntries;
}

void SparseReactionTable::Create(int32_t max_main, int32_t max_slots) {
  max_main_ = std::max<int32_t>(0, max_main);
  max_slots_ = std::max<int32_t>(0, max_slots);
  slots_.clear();
  places_.clear();
  cell_s1_.clear();
  cell_p_.clear();
  // The rows and columns are made on first read (BuildLists), not here:
  // loading does not read them.
  by_s1_.clear();
  by_p_.clear();
  s1_unsorted_.clear();
  p_unsorted_.clear();
  cells_.Clear();
  assigned_ = 0;
  row_begin_.clear();
  lists_built_ = false;
}

void SparseReactionTable::Assign(std::span<const CellRun> cells,
                                 UnclearedVector<int32_t> slots) {
  // Sized uncleared, then filled in parts at once: a million cells are
  // tens of megabytes of fresh pages, and even the cells at the format's
  // limits are worth a dozen parts.
  constexpr size_t kPerPart = size_t{1} << 12;
  slots_ = std::move(slots);
  const size_t n = cells.size();
  places_.clear();
  places_.resize(n);
  cell_s1_.clear();
  cell_s1_.resize(n);
  cell_p_.clear();
  cell_p_.resize(n);
  // Where each part's first cell begins among the slots, then the cells
  // (counted on each thread's own: neighbouring counters of the parts
  // would share a cache line).
  const size_t cell_parts = PartCount(n, kPerPart);
  std::vector<size_t> first_slot(cell_parts + 1, 0);
  auto cells_of = [&](size_t part) {
    return cells.subspan(
        PartBegin(n, cell_parts, part),
        PartBegin(n, cell_parts, part + 1) - PartBegin(n, cell_parts, part));
  };
  RunParts(cell_parts, [&](size_t part) {
    size_t slots = 0;
    for (const CellRun& run : cells_of(part)) {
      slots += 2 * static_cast<size_t>(run.pairs);
    }
    first_slot[part + 1] = slots;
  });
  for (size_t part = 0; part < cell_parts; ++part) {
    first_slot[part + 1] += first_slot[part];
  }
  RunParts(cell_parts, [&](size_t part) {
    size_t start = first_slot[part];
    size_t c = PartBegin(n, cell_parts, part);
    for (const CellRun& run : cells_of(part)) {
      places_[c] = CellPlace{start, static_cast<int32_t>(run.pairs)};
      start += 2 * static_cast<size_t>(run.pairs);
      cell_s1_[c] = run.s1;
      cell_p_[c] = run.p;
      ++c;
    }
  });
  cells_.Clear();
  assigned_ = n;
  // Row s1 begins at the number of cells before it, n for the rows past the
  // last cell. The cells come in ascending order, so each row between two
  // neighbouring cells of different rows begins at the second one: the
  // boundaries are found in parts at once, each writing its own rows.
  row_begin_.assign(static_cast<size_t>(max_main_) + 2, 0);
  RunPartsOver(n, cell_parts, [&](size_t c, size_t) {
    if (c == 0 || cells[c].s1 == cells[c - 1].s1) return;
    for (auto s1 = static_cast<size_t>(cells[c - 1].s1) + 1;
         s1 <= static_cast<size_t>(cells[c].s1); ++s1) {
      row_begin_[s1] = static_cast<uint32_t>(c);
    }
  });
  if (n > 0) {
    std::fill(
        row_begin_.begin() + static_cast<std::ptrdiff_t>(cells[n - 1].s1 + 1),
        row_begin_.end(), static_cast<uint32_t>(n));
  }
  // The rows and columns are listed on first read, from the cells in
  // this order (BuildLists).
  lists_built_ = false;
}

void SparseReactionTable::BuildLists() const {
  if (lists_built_) return;
  lists_built_ = true;
  const size_t n = static_cast<size_t>(max_main_) + 1;
  std::vector<int32_t> in_row(n, 0);
  std::vector<int32_t> in_column(n, 0);
  for (size_t c = 0; c < cell_s1_.size(); ++c) {
    ++in_row[static_cast<size_t>(cell_s1_[c])];
    ++in_column[static_cast<size_t>(cell_p_[c])];
  }
  by_s1_.assign(n, {});
  by_p_.assign(n, {});
  s1_unsorted_.assign(n, 0);
  p_unsorted_.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    by_s1_[i].reserve(static_cast<size_t>(in_row[i]));
    by_p_[i].reserve(static_cast<size_t>(in_column[i]));
  }
  // Columns in creation order, then rows from the columns in product order
  // (so sorted by product), then the columns again from the rows (sorted
  // by first substrate).
  for (size_t c = 0; c < cell_s1_.size(); ++c) {
    by_p_[static_cast<size_t>(cell_p_[c])].push_back(
        Entry{cell_s1_[c], static_cast<int32_t>(c)});
  }
  for (size_t p = 0; p < n; ++p) {
    for (const Entry& e : by_p_[p]) {
      by_s1_[static_cast<size_t>(e.index)].push_back(
          Entry{static_cast<int32_t>(p), e.cell});
    }
    by_p_[p].clear();
  }
  for (size_t s1 = 0; s1 < n; ++s1) {
    for (const Entry& e : by_s1_[s1]) {
      by_p_[static_cast<size_t>(e.index)].push_back(
          Entry{static_cast<int32_t>(s1), e.cell});
    }
  }
}

void SparseReactionTable::Append(std::vector<Entry>& list, uint8_t& unsorted,
                                 Entry e) {
  if (!list.empty() && list.back().index > e.index) unsorted = 1;
  list.push_back(e);
}

const std::vector<SparseReactionTable::Entry>& SparseReactionTable::Sorted(
    std::vector<std::vector<Entry>>& lists, std::vector<uint8_t>& unsorted,
    int i) {
  std::vector<Entry>& list = lists[static_cast<size_t>(i)];
  if (unsorted[static_cast<size_t>(i)] != 0) {
    std::sort(list.begin(), list.end(),
              [](const Entry& a, const Entry& b) { return a.index < b.index; });
    unsorted[static_cast<size_t>(i)] = 0;
  }
  return list;
}

size_t SparseReactionTable::UpperBound(const std::vector<Entry>& v,
                                       int32_t index) {
  return std::upper_bound(
             v.begin(), v.end(), index,
             [](int32_t i, const Entry& e) { return i < e.index; }) -
         v.begin();
}

int32_t SparseReactionTable::Find(int s1, int p) const {
  if (!InRange(s1, p)) return -1;
  if (!row_begin_.empty()) {
    const auto begin = cell_p_.begin() + row_begin_[static_cast<size_t>(s1)];
    const auto end = cell_p_.begin() + row_begin_[static_cast<size_t>(s1) + 1];
    const auto at = std::lower_bound(begin, end, static_cast<int32_t>(p));
    if (at != end && *at == p) {
      return static_cast<int32_t>(at - cell_p_.begin());
    }
  }
  return cells_.Find(s1, p);
}

int32_t SparseReactionTable::FindOrCreate(int s1, int p) {
  if (!InRange(s1, p)) return -1;
  const int32_t found = Find(s1, p);
  if (found >= 0) return found;
  const int32_t cell = static_cast<int32_t>(cell_s1_.size());
  cell_s1_.push_back(static_cast<int32_t>(s1));
  cell_p_.push_back(static_cast<int32_t>(p));
  places_.push_back(CellPlace{slots_.size(), 0});
  cells_.Add(s1, p, cell);
  if (!lists_built_) return cell;
  Append(by_s1_[static_cast<size_t>(s1)], s1_unsorted_[static_cast<size_t>(s1)],
         Entry{static_cast<int32_t>(p), cell});
  Append(by_p_[static_cast<size_t>(p)], p_unsorted_[static_cast<size_t>(p)],
         Entry{static_cast<int32_t>(s1), cell});
  return cell;
}

void SparseReactionTable::Reserve(int32_t cell, int pair) {
  CellPlace& place = places_[cell];
  const int32_t room = place.room;
  if (pair <= room) return;
  const int32_t wanted = std::min<int32_t>(
      pair_count(), std::max<int32_t>(pair, room == 0 ? 1 : 2 * room));
  const size_t start = place.start;
  if (start + 2 * static_cast<size_t>(room) == slots_.size()) {
    // The last cell grows in place.
    slots_.resize(start + 2 * static_cast<size_t>(wanted), 0);
  } else {
    const size_t moved = slots_.size();
    slots_.resize(moved + 2 * static_cast<size_t>(wanted), 0);
    std::copy_n(slots_.begin() + static_cast<std::ptrdiff_t>(start),
                2 * static_cast<size_t>(room),
                slots_.begin() + static_cast<std::ptrdiff_t>(moved));
    place.start = moved;
  }
  place.room = wanted;
}

MethodPair SparseReactionTable::PairOf(int32_t cell, int pair) const {
  if (cell < 0 || static_cast<size_t>(cell) >= cell_s1_.size() || pair < 1 ||
      pair > places_[cell].room) {
    return {};
  }
  std::span<const int32_t> slots = Slots(cell);
  return MethodPair{slots[static_cast<size_t>(SubstrateSlotOf(pair)) - 1],
                    slots[static_cast<size_t>(DescriptionSlotOf(pair)) - 1]};
}

MethodPair SparseReactionTable::Pair(int s1, int p, int pair) const {
  return PairOf(Find(s1, p), pair);
}

void SparseReactionTable::SetPair(int s1, int p, int pair, MethodPair value) {
  if (pair < 1 || pair > pair_count() || !InRange(s1, p)) return;
  SetPairOf(FindOrCreate(s1, p), pair, value);
}

void SparseReactionTable::SetPairOf(int32_t cell, int pair, MethodPair value) {
  if (pair < 1 || pair > pair_count()) return;
  if (value == MethodPair{} && pair > places_[cell].room) return;
  Reserve(cell, pair);
  std::span<int32_t> slots = MutableSlots(cell);
  slots[static_cast<size_t>(SubstrateSlotOf(pair)) - 1] =
      value.second_substrate;
  slots[static_cast<size_t>(DescriptionSlotOf(pair)) - 1] = value.description;
}

bool SparseReactionTable::HasFilledPair(int32_t cell) const {
  std::span<const int32_t> slots = Slots(cell);
  for (size_t i = 0; i + 1 < slots.size(); i += 2) {
    if (slots[i] > 0) return true;
  }
  return false;
}

int SparseReactionTable::FilledPairCount(int32_t cell) const {
  int count = 0;
  for ([[maybe_unused]] const NumberedPair& n :
       Pairs(cell, PairWalk::kFilled)) {
    ++count;
  }
  return count;
}

int SparseReactionTable::FirstEmptyPair(int s1, int p) const {
  for (const NumberedPair& n : Pairs(s1, p, PairWalk::kAll)) {
    if (n.pair.second_substrate == 0) return n.number;
  }
  return 0;
}

NumberedPair CellPairs::iterator::operator*() const {
  return NumberedPair{number_, table_->PairOf(cell_, number_)};
}

void CellPairs::iterator::Settle() {
  if (table_ == nullptr) return;
  // A cell never written reads as empty pairs, and so do the pairs above a
  // cell's room: only the walk over every pair goes on to them.
  const int last = walk_ == PairWalk::kAll ? table_->pair_count()
                   : cell_ < 0             ? 0
                                           : table_->StoredPairs(cell_);
  for (; number_ <= last; ++number_) {
    const MethodPair pair = table_->PairOf(cell_, number_);
    switch (walk_) {
      case PairWalk::kAll:
        return;
      case PairWalk::kFilled:
        if (pair.second_substrate > 0) return;
        break;
      case PairWalk::kLeading:
        if (pair.second_substrate == 0) {
          number_ = CellPairs::kEnd;
          return;
        }
        return;
    }
  }
  number_ = CellPairs::kEnd;
}

const std::vector<SparseReactionTable::Entry>& SparseReactionTable::ProductsOf(
    int s1) const {
  if (s1 < 0 || s1 > max_main_) return kNoEntries;
  BuildLists();
  return Sorted(by_s1_, s1_unsorted_, s1);
}

const std::vector<SparseReactionTable::Entry>&
SparseReactionTable::FirstSubstratesOf(int p) const {
  if (p < 0 || p > max_main_) return kNoEntries;
  BuildLists();
  return Sorted(by_p_, p_unsorted_, p);
}

size_t SparseReactionTable::MemoryBytes() const {
  size_t bytes =
      cells_.MemoryBytes() + row_begin_.capacity() * sizeof(uint32_t) +
      slots_.capacity() * sizeof(int32_t) +
      places_.capacity() * sizeof(CellPlace) +
      (cell_s1_.capacity() + cell_p_.capacity()) * sizeof(int32_t) +
      (by_s1_.capacity() + by_p_.capacity()) * sizeof(std::vector<Entry>);
  for (const auto& v : by_s1_) bytes += v.capacity() * sizeof(Entry);
  for (const auto& v : by_p_) bytes += v.capacity() * sizeof(Entry);
  return bytes;
}

}  // namespace kompendium
