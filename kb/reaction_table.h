// The reaction table R: 32-bit values indexed by (first substrate S1 from 0 to
// MaxMain, product P from 0 to MaxMain, slot from 1 to MaxSlots). Odd slot k
// holds a second substrate's code, slot k + 1 the description number of that
// method; 0 is an empty pair. Outside these files a cell is seen only as its
// method pairs, numbered from 1: pair n is slots 2n - 1 and 2n.
//
// Only cells that were ever written are stored, and of a cell only the pairs
// up to its last written one (rounded up): a dense table at the format's
// limits would take gigabytes. A cell once created stays (a blocked pair keeps
// its place), so the order of a cell's pairs never changes. The filled cells
// can be walked by ascending product for one first substrate, by ascending
// first substrate for one product, and in (S1, P) order over the whole table.
#ifndef KOMPENDIUM_KB_REACTION_TABLE_H_
#define KOMPENDIUM_KB_REACTION_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "kb/cell_index.h"
#include "kb/part_array.h"

namespace kompendium {

// A substance: 1..MaxMain a main substance, AuxBase + k auxiliary substance k,
// 0 none.
using SubstanceCode = int32_t;

// One method of a cell: the second substrate and the description number.
// Both are 0 in an empty (or blocked) pair.
struct MethodPair {
  SubstanceCode second_substrate = 0;
  int32_t description = 0;
  bool operator==(const MethodPair&) const = default;
};

// A pair together with its number in the cell (1-based).
struct NumberedPair {
  int number = 0;
  MethodPair pair;
};

// Which pairs of a cell a walk delivers.
enum class PairWalk {
  kAll,      // every pair, the empty ones too
  kFilled,   // the pairs with a second substrate above 0, past any hole
  kLeading,  // the pairs before the first empty one (a listing's view)
};

class SparseReactionTable;

// The pairs of one cell as a range of NumberedPair. Every step reads the
// table afresh, so the walk stays valid while insertions grow the table (a
// pair stored behind the current one is met later).
class CellPairs {
 public:
  class iterator {
   public:
    using value_type = NumberedPair;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(const SparseReactionTable* table, int32_t cell, int number,
             PairWalk walk)
        : table_(table), cell_(cell), number_(number), walk_(walk) {
      Settle();
    }
    NumberedPair operator*() const;
    iterator& operator++() {
      ++number_;
      Settle();
      return *this;
    }
    iterator operator++(int) {
      iterator was = *this;
      ++*this;
      return was;
    }
    bool operator==(const iterator& o) const { return number_ == o.number_; }

   private:
    // Moves to the first pair at or after number_ that the walk delivers,
    // or to the end.
    void Settle();

    const SparseReactionTable* table_ = nullptr;
    int32_t cell_ = -1;
    int number_ = 0;
    PairWalk walk_ = PairWalk::kAll;
  };

  CellPairs(const SparseReactionTable& table, int32_t cell, PairWalk walk)
      : table_(&table), cell_(cell), walk_(walk) {}
  iterator begin() const { return iterator(table_, cell_, 1, walk_); }
  iterator end() const { return iterator(nullptr, -1, kEnd, walk_); }

  static constexpr int kEnd = 1 << 30;

 private:
  const SparseReactionTable* table_;
  int32_t cell_;
  PairWalk walk_;
};

class SparseReactionTable {
 public:
  // One stored cell seen from a row or a column: the other index and the
  // cell's number.
  struct Entry {
    int32_t index;  // P in a row of S1, S1 in a column of P
    int32_t cell;
  };

  // A new, empty table (all values 0).
  void Create(int32_t max_main, int32_t max_slots);

  // One cell of a table made at once (Assign): its place and how many of
  // the pairs given with it are its own.
  struct CellRun {
    int32_t s1;
    int32_t p;
    uint32_t pairs;
  };
  // Replaces every cell of the table (its limits stay) with `cells`, given
  // in strictly ascending (s1, p) order within the table, each taking the
  // next `pairs` pairs of `slots` as its pairs 1, 2, ... (at most
  // pair_count); `slots` holds each pair's second substrate and then its
  // description, and the table keeps it as its own, so the pairs are
  // written once. The cells are numbered in that order and each has room
  // for exactly its pairs. Loading makes the table this way: one sequential
  // pass instead of a hash probe, and maybe a move of the cell, for every
  // pair.
  void Assign(std::span<const CellRun> cells, UnclearedVector<int32_t> slots);
  // Writes pair number `pair` (from 0) into slots made for Assign.
  static void PutPair(UnclearedVector<int32_t>& slots, size_t pair,
                      const MethodPair& m) {
    slots[2 * pair] = m.second_substrate;
    slots[2 * pair + 1] = m.description;
  }

  int32_t max_main() const { return max_main_; }
  int32_t max_slots() const { return max_slots_; }
  bool InRange(int s1, int p) const {
    return s1 >= 0 && p >= 0 && s1 <= max_main_ && p <= max_main_;
  }

  // Pairs per cell: MaxSlots / 2.
  int pair_count() const { return max_slots_ / 2; }
  // The slots that hold pair n, as the cell dump and the overflow message
  // number them.
  static int SubstrateSlotOf(int pair) { return 2 * pair - 1; }
  static int DescriptionSlotOf(int pair) { return 2 * pair; }

  // Pair `pair` (1..pair_count) of cell (s1, p); an empty pair for a cell
  // never written and for indices outside the table.
  MethodPair Pair(int s1, int p, int pair) const;
  // Pair `pair` of a stored cell; an empty pair for a number outside it.
  MethodPair PairOf(int32_t cell, int pair) const;
  // Writes pair `pair` of cell (s1, p), creating the cell. Indices outside
  // the table are ignored.
  void SetPair(int s1, int p, int pair, MethodPair value);
  // The same for a stored cell (from Find or FindOrCreate), without finding
  // it again; a pair number outside 1..pair_count is ignored.
  void SetPairOf(int32_t cell, int pair, MethodPair value);
  // Blocks pair `pair` of cell (s1, p): both of its values become 0 in place,
  // so the pairs behind it keep their numbers.
  void Block(int s1, int p, int pair) { SetPair(s1, p, pair, MethodPair{}); }

  // The pairs of a stored cell (-1: none).
  CellPairs Pairs(int32_t cell, PairWalk walk) const {
    return CellPairs(*this, cell, walk);
  }
  CellPairs Pairs(int s1, int p, PairWalk walk) const {
    return CellPairs(*this, Find(s1, p), walk);
  }
  // True when the cell holds a pair with a second substrate above 0.
  bool HasFilledPair(int32_t cell) const;
  // The pairs of a stored cell with a second substrate above 0.
  int FilledPairCount(int32_t cell) const;
  // The number of the first empty pair of cell (s1, p) (1 for a cell never
  // written), or 0 when every pair is taken.
  int FirstEmptyPair(int s1, int p) const;

  // The cell's number, or -1 when it was never written.
  int32_t Find(int s1, int p) const;
  // The cell's number, creating it (all slots 0) when needed.
  int32_t FindOrCreate(int s1, int p);

  // Stored cells of first substrate s1, by ascending product.
  const std::vector<Entry>& ProductsOf(int s1) const;
  // Stored cells of product p, by ascending first substrate.
  const std::vector<Entry>& FirstSubstratesOf(int p) const;

  // Calls f(s1, p, cell) for every stored cell in (S1, P) order. Cells added
  // by f behind the current position are visited too, as a scan of the
  // whole table would meet them.
  template <typename F>
  void ForEachCell(F&& f) const {
    BuildLists();
    for (int s1 = 0; s1 <= max_main_; ++s1) {
      const std::vector<Entry>& row = Sorted(by_s1_, s1_unsorted_, s1);
      int32_t last_p = -1;
      for (size_t i = 0; i < row.size();) {
        const Entry e = row[i];
        last_p = e.index;
        const size_t size_before = row.size();
        f(s1, static_cast<int>(e.index), e.cell);
        // The row may have grown while f ran: then go on after last_p.
        i = row.size() == size_before
                ? i + 1
                : UpperBound(Sorted(by_s1_, s1_unsorted_, s1), last_p);
      }
    }
  }

  // Calls f(s1, p, cell) for every stored cell in the order the cells were
  // made, for walks whose result does not depend on the order.
  template <typename F>
  void ForEachCellAnyOrder(F&& f) const {
    for (size_t c = 0; c < cell_s1_.size(); ++c) {
      f(static_cast<int>(cell_s1_[c]), static_cast<int>(cell_p_[c]),
        static_cast<int32_t>(c));
    }
  }

  size_t cell_count() const { return cell_s1_.size(); }
  int32_t CellS1(int32_t cell) const { return cell_s1_[cell]; }
  int32_t CellP(int32_t cell) const { return cell_p_[cell]; }
  // The pairs a stored cell has room for; pairs above it are empty.
  int32_t StoredPairs(int32_t cell) const { return places_[cell].room; }
  // Bytes held by the table's storage.
  size_t MemoryBytes() const;
  // Bytes one pair takes, for estimates.
  static constexpr size_t kBytesPerPair = 2 * sizeof(int32_t);

 private:
  // Makes room for pair `pair` of a stored cell: a cell's pairs lie side by
  // side in slots_, and a cell that outgrows its room moves to the end with
  // twice the room (up to pair_count), its old place left unused.
  void Reserve(int32_t cell, int pair);
  // The stored values of a cell; element 0 is slot 1.
  std::span<const int32_t> Slots(int32_t cell) const {
    return {slots_.data() + places_[cell].start,
            2 * static_cast<size_t>(places_[cell].room)};
  }
  std::span<int32_t> MutableSlots(int32_t cell) {
    return {slots_.data() + places_[cell].start,
            2 * static_cast<size_t>(places_[cell].room)};
  }

  static size_t UpperBound(const std::vector<Entry>& v, int32_t index);
  // Appends a cell to a row or column; one that does not come last marks
  // the list unsorted.
  static void Append(std::vector<Entry>& list, uint8_t& unsorted, Entry e);
  // Makes the rows and columns from the cells when they were not made yet:
  // the cells created before the first read (the whole loading) are listed
  // in three sequential passes, the rows and columns coming out sorted;
  // cells created after it are appended as they come.
  void BuildLists() const;
  // Row or column `i` of `lists` in ascending order: a list is sorted once,
  // when it is first read after cells were added out of order (loading
  // appends, and sorting once beats inserting in order).
  static const std::vector<Entry>& Sorted(
      std::vector<std::vector<Entry>>& lists, std::vector<uint8_t>& unsorted,
      int i);

  int32_t max_main_ = 0;
  int32_t max_slots_ = 0;
  // The arrays of the cells and their pairs are sized uncleared by Assign,
  // which fills them in parts at once; elsewhere they grow by values.
  UnclearedVector<int32_t> slots_;
  // Where a cell's pairs lie, together so that reading a pair costs one
  // access to the cell's place before the slots.
  struct CellPlace {
    size_t start;  // first value of the cell in slots_
    int32_t room;  // pairs the cell has room for
  };
  UnclearedVector<CellPlace> places_;
  UnclearedVector<int32_t> cell_s1_;
  UnclearedVector<int32_t> cell_p_;
  // The cells made by Assign are 0..assigned_-1 in (s1, p) order: those of
  // first substrate s1 begin at row_begin_[s1] and end at row_begin_[s1 + 1],
  // and one is found by a binary search of its row's products. Only the
  // cells made after them go into the hash.
  size_t assigned_ = 0;
  std::vector<uint32_t> row_begin_;  // empty until Assign
  CellIndex cells_;
  // Sorted on first read (Sorted), so mutable.
  mutable std::vector<std::vector<Entry>> by_s1_;
  mutable std::vector<std::vector<Entry>> by_p_;
  mutable std::vector<uint8_t> s1_unsorted_;
  mutable std::vector<uint8_t> p_unsorted_;
  mutable bool lists_built_ = false;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_REACTION_TABLE_H_
