// Finds the stored cell of (S1, P) by hash: one flat table of keys and cell
// numbers with linear probing, so a lookup costs a probe or two and no
// allocation, however many cells a row or column holds.
#ifndef KOMPENDIUM_KB_CELL_INDEX_H_
#define KOMPENDIUM_KB_CELL_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kompendium {

class CellIndex {
 public:
  void Clear() {
    keys_.assign(kInitialSlots, kNoKey);
    cells_.assign(kInitialSlots, -1);
    used_ = 0;
  }

  // The cell of (s1, p), or -1.
  int32_t Find(int32_t s1, int32_t p) const {
    if (keys_.empty()) return -1;
    const uint64_t key = Key(s1, p);
    for (size_t i = Home(key);; i = (i + 1) & (keys_.size() - 1)) {
      if (keys_[i] == key) return cells_[i];
      if (keys_[i] == kNoKey) return -1;
    }
  }

  // Records `cell` for (s1, p), which holds none yet.
  void Add(int32_t s1, int32_t p, int32_t cell) {
    if (keys_.empty()) Clear();
    if (2 * (used_ + 1) > keys_.size()) Grow();
    Place(Key(s1, p), cell);
    ++used_;
  }

  size_t MemoryBytes() const {
    return keys_.capacity() * sizeof(uint64_t) +
           cells_.capacity() * sizeof(int32_t);
  }

 private:
  static constexpr uint64_t kNoKey = ~uint64_t{0};
  static constexpr size_t kInitialSlots = 64;

  static uint64_t Key(int32_t s1, int32_t p) {
    return static_cast<uint64_t>(static_cast<uint32_t>(s1)) << 32 |
           static_cast<uint32_t>(p);
  }
  size_t Home(uint64_t key) const {
    // Fibonacci hashing: the high bits of the product spread neighbouring
    // keys over the table.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) &
           (keys_.size() - 1);
  }
  void Place(uint64_t key, int32_t cell) {
    size_t i = Home(key);
    while (keys_[i] != kNoKey) i = (i + 1) & (keys_.size() - 1);
    keys_[i] = key;
    cells_[i] = cell;
  }
  void Grow() {
    std::vector<uint64_t> keys;
    std::vector<int32_t> cells;
    keys.swap(keys_);
    cells.swap(cells_);
    keys_.assign(2 * keys.size(), kNoKey);
    cells_.assign(2 * keys.size(), -1);
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] != kNoKey) Place(keys[i], cells[i]);
    }
  }

  std::vector<uint64_t> keys_;
  std::vector<int32_t> cells_;
  size_t used_ = 0;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_CELL_INDEX_H_
