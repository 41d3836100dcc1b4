#include "kb/reaction_table.h"

#include <algorithm>

namespace kompendium {

namespace {
const std::vector<SparseReactionTable::Entry> kNoEntries;
}

void SparseReactionTable::Create(int32_t max_main, int32_t max_slots) {
  max_main_ = std::max<int32_t>(0, max_main);
  max_slots_ = std::max<int32_t>(0, max_slots);
  slots_.clear();
  cell_start_.clear();
  cell_room_.clear();
  cell_s1_.clear();
  cell_p_.clear();
  by_s1_.assign(static_cast<size_t>(max_main_) + 1, {});
  by_p_.assign(static_cast<size_t>(max_main_) + 1, {});
}

size_t SparseReactionTable::LowerBound(const std::vector<Entry>& v,
                                       int32_t index) {
  return std::lower_bound(
             v.begin(), v.end(), index,
             [](const Entry& e, int32_t i) { return e.index < i; }) -
         v.begin();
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
  const std::vector<Entry>& row = by_s1_[s1];
  size_t i = LowerBound(row, static_cast<int32_t>(p));
  if (i < row.size() && row[i].index == p) return row[i].cell;
  return -1;
}

int32_t SparseReactionTable::FindOrCreate(int s1, int p) {
  if (!InRange(s1, p)) return -1;
  std::vector<Entry>& row = by_s1_[s1];
  size_t i = LowerBound(row, static_cast<int32_t>(p));
  if (i < row.size() && row[i].index == p) return row[i].cell;
  int32_t cell = static_cast<int32_t>(cell_s1_.size());
  cell_s1_.push_back(static_cast<int32_t>(s1));
  cell_p_.push_back(static_cast<int32_t>(p));
  cell_start_.push_back(slots_.size());
  cell_room_.push_back(0);
  row.insert(row.begin() + i, Entry{static_cast<int32_t>(p), cell});
  std::vector<Entry>& column = by_p_[p];
  column.insert(column.begin() + LowerBound(column, static_cast<int32_t>(s1)),
                Entry{static_cast<int32_t>(s1), cell});
  return cell;
}

void SparseReactionTable::Reserve(int32_t cell, int pair) {
  const int32_t room = cell_room_[cell];
  if (pair <= room) return;
  const int32_t wanted = std::min<int32_t>(
      pair_count(), std::max<int32_t>(pair, room == 0 ? 1 : 2 * room));
  const size_t start = cell_start_[cell];
  if (start + 2 * static_cast<size_t>(room) == slots_.size()) {
    // The last cell grows in place.
    slots_.resize(start + 2 * static_cast<size_t>(wanted), 0);
  } else {
    const size_t moved = slots_.size();
    slots_.resize(moved + 2 * static_cast<size_t>(wanted), 0);
    std::copy_n(slots_.begin() + static_cast<std::ptrdiff_t>(start),
                2 * static_cast<size_t>(room),
                slots_.begin() + static_cast<std::ptrdiff_t>(moved));
    cell_start_[cell] = moved;
  }
  cell_room_[cell] = wanted;
}

MethodPair SparseReactionTable::PairOf(int32_t cell, int pair) const {
  if (cell < 0 || static_cast<size_t>(cell) >= cell_s1_.size() || pair < 1 ||
      pair > cell_room_[cell]) {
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
  const int32_t cell = FindOrCreate(s1, p);
  if (value == MethodPair{} && pair > cell_room_[cell]) return;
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
  return by_s1_[s1];
}

const std::vector<SparseReactionTable::Entry>&
SparseReactionTable::FirstSubstratesOf(int p) const {
  if (p < 0 || p > max_main_) return kNoEntries;
  return by_p_[p];
}

size_t SparseReactionTable::MemoryBytes() const {
  size_t bytes =
      slots_.capacity() * sizeof(int32_t) +
      cell_start_.capacity() * sizeof(size_t) +
      (cell_room_.capacity() + cell_s1_.capacity() + cell_p_.capacity()) *
          sizeof(int32_t) +
      (by_s1_.capacity() + by_p_.capacity()) * sizeof(std::vector<Entry>);
  for (const auto& v : by_s1_) bytes += v.capacity() * sizeof(Entry);
  for (const auto& v : by_p_) bytes += v.capacity() * sizeof(Entry);
  return bytes;
}

}  // namespace kompendium
