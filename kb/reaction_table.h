// The reaction table R: 16-bit values indexed by (first substrate S1 from 0 to
// MaxMain, product P from 0 to MaxMain, slot from 1 to MaxSlots). Odd slot k
// holds a second substrate's code, slot k + 1 the description number of that
// method; 0 is an empty pair.
//
// Only cells that were ever written are stored: a dense table at the format's
// limits would take gigabytes. A cell once created stays (a blocked pair keeps
// its place), so the order of a cell's pairs never changes. The filled cells
// can be walked by ascending product for one first substrate, by ascending
// first substrate for one product, and in (S1, P) order over the whole table.
#ifndef KOMPENDIUM_KB_REACTION_TABLE_H_
#define KOMPENDIUM_KB_REACTION_TABLE_H_

#include <cstdint>
#include <span>
#include <vector>

namespace kompendium {

class SparseReactionTable {
 public:
  // One stored cell seen from a row or a column: the other index and the
  // cell's number.
  struct Entry {
    int16_t index;  // P in a row of S1, S1 in a column of P
    int32_t cell;
  };

  // A new, empty table (all values 0).
  void Create(int16_t max_main, int16_t max_slots);

  int16_t max_main() const { return max_main_; }
  int16_t max_slots() const { return max_slots_; }
  bool InRange(int s1, int p) const {
    return s1 >= 0 && p >= 0 && s1 <= max_main_ && p <= max_main_;
  }

  // Slot `slot` (1..MaxSlots) of cell (s1, p); 0 for a cell never written and
  // for indices outside the table.
  int16_t At(int s1, int p, int slot) const;
  // Writes a slot, creating the cell. Indices outside the table are ignored.
  void Set(int s1, int p, int slot, int16_t value);

  // The cell's number, or -1 when it was never written.
  int32_t Find(int s1, int p) const;
  // The cell's number, creating it (all slots 0) when needed.
  int32_t FindOrCreate(int s1, int p);
  // The MaxSlots values of a stored cell; element 0 is slot 1.
  std::span<const int16_t> Slots(int32_t cell) const {
    return {slots_.data() + static_cast<size_t>(cell) * max_slots_,
            static_cast<size_t>(max_slots_)};
  }
  std::span<int16_t> MutableSlots(int32_t cell) {
    return {slots_.data() + static_cast<size_t>(cell) * max_slots_,
            static_cast<size_t>(max_slots_)};
  }

  // Stored cells of first substrate s1, by ascending product.
  const std::vector<Entry>& ProductsOf(int s1) const;
  // Stored cells of product p, by ascending first substrate.
  const std::vector<Entry>& FirstSubstratesOf(int p) const;

  // Calls f(s1, p, cell) for every stored cell in (S1, P) order. Cells added
  // by f behind the current position are visited too, as a scan of the
  // whole table would meet them.
  template <typename F>
  void ForEachCell(F&& f) const {
    for (int s1 = 0; s1 <= max_main_; ++s1) {
      const std::vector<Entry>& row = by_s1_[s1];
      int16_t last_p = -1;
      for (size_t i = 0; i < row.size();) {
        const Entry e = row[i];
        last_p = e.index;
        f(s1, static_cast<int>(e.index), e.cell);
        // The row may have grown while f ran: go on after last_p.
        i = UpperBound(by_s1_[s1], last_p);
      }
    }
  }

  size_t cell_count() const { return cell_s1_.size(); }
  int16_t CellS1(int32_t cell) const { return cell_s1_[cell]; }
  int16_t CellP(int32_t cell) const { return cell_p_[cell]; }
  // Bytes held by the table's storage.
  size_t MemoryBytes() const;

 private:
  static size_t UpperBound(const std::vector<Entry>& v, int16_t index);
  static size_t LowerBound(const std::vector<Entry>& v, int16_t index);

  int16_t max_main_ = 0;
  int16_t max_slots_ = 0;
  std::vector<int16_t> slots_;
  std::vector<int16_t> cell_s1_;
  std::vector<int16_t> cell_p_;
  std::vector<std::vector<Entry>> by_s1_;
  std::vector<std::vector<Entry>> by_p_;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_REACTION_TABLE_H_
