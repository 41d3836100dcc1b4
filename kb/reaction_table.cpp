#include "kb/reaction_table.h"

#include <algorithm>

namespace kompendium {

namespace {
const std::vector<SparseReactionTable::Entry> kNoEntries;
}

void SparseReactionTable::Create(int16_t max_main, int16_t max_slots) {
  max_main_ = std::max<int16_t>(0, max_main);
  max_slots_ = std::max<int16_t>(0, max_slots);
  slots_.clear();
  cell_s1_.clear();
  cell_p_.clear();
  by_s1_.assign(static_cast<size_t>(max_main_) + 1, {});
  by_p_.assign(static_cast<size_t>(max_main_) + 1, {});
}

size_t SparseReactionTable::LowerBound(const std::vector<Entry>& v,
                                       int16_t index) {
  return std::lower_bound(
             v.begin(), v.end(), index,
             [](const Entry& e, int16_t i) { return e.index < i; }) -
         v.begin();
}

size_t SparseReactionTable::UpperBound(const std::vector<Entry>& v,
                                       int16_t index) {
  return std::upper_bound(
             v.begin(), v.end(), index,
             [](int16_t i, const Entry& e) { return i < e.index; }) -
         v.begin();
}

int32_t SparseReactionTable::Find(int s1, int p) const {
  if (!InRange(s1, p)) return -1;
  const std::vector<Entry>& row = by_s1_[s1];
  size_t i = LowerBound(row, static_cast<int16_t>(p));
  if (i < row.size() && row[i].index == p) return row[i].cell;
  return -1;
}

int32_t SparseReactionTable::FindOrCreate(int s1, int p) {
  if (!InRange(s1, p)) return -1;
  std::vector<Entry>& row = by_s1_[s1];
  size_t i = LowerBound(row, static_cast<int16_t>(p));
  if (i < row.size() && row[i].index == p) return row[i].cell;
  int32_t cell = static_cast<int32_t>(cell_s1_.size());
  cell_s1_.push_back(static_cast<int16_t>(s1));
  cell_p_.push_back(static_cast<int16_t>(p));
  slots_.resize(slots_.size() + max_slots_, 0);
  row.insert(row.begin() + i, Entry{static_cast<int16_t>(p), cell});
  std::vector<Entry>& column = by_p_[p];
  column.insert(column.begin() + LowerBound(column, static_cast<int16_t>(s1)),
                Entry{static_cast<int16_t>(s1), cell});
  return cell;
}

int16_t SparseReactionTable::At(int s1, int p, int slot) const {
  if (slot < 1 || slot > max_slots_) return 0;
  int32_t cell = Find(s1, p);
  if (cell < 0) return 0;
  return Slots(cell)[slot - 1];
}

void SparseReactionTable::Set(int s1, int p, int slot, int16_t value) {
  if (slot < 1 || slot > max_slots_ || !InRange(s1, p)) return;
  int32_t cell = FindOrCreate(s1, p);
  MutableSlots(cell)[slot - 1] = value;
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
      slots_.capacity() * sizeof(int16_t) +
      (cell_s1_.capacity() + cell_p_.capacity()) * sizeof(int16_t) +
      (by_s1_.capacity() + by_p_.capacity()) * sizeof(std::vector<Entry>);
  for (const auto& v : by_s1_) bytes += v.capacity() * sizeof(Entry);
  for (const auto& v : by_p_) bytes += v.capacity() * sizeof(Entry);
  return bytes;
}

}  // namespace kompendium
