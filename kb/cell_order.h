// The order of a batch of insertions by their cells: ascending first
// substrate, then ascending product, and the items of one cell in the order
// they were given (stable). Made by two stable counting passes, first by
// product and then by first substrate, so the cost is linear in the items and
// in the largest code: a sort of a million records by cell costs two
// sweeps and no comparisons. Each item's cell travels with it, so that both
// passes and the reader of the result go through memory in sequence rather
// than back to the items.
#ifndef KOMPENDIUM_KB_CELL_ORDER_H_
#define KOMPENDIUM_KB_CELL_ORDER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kompendium {

// One item in cell order: its number and its cell.
struct CellOrdered {
  uint32_t item;
  int32_t s1;
  int32_t p;
};

// The items 0..n-1 in cell order. s1_of(i) and p_of(i) give item i's first
// substrate and product, both within 0..max_code.
template <typename S1Of, typename POf>
std::vector<CellOrdered> CellOrder(size_t n, int32_t max_code, S1Of s1_of,
                                   POf p_of) {
  const size_t codes = static_cast<size_t>(max_code) + 1;
  std::vector<CellOrdered> by_p(n);
  std::vector<uint32_t> next(codes + 1, 0);
  for (size_t i = 0; i < n; ++i) {
    by_p[i] = {static_cast<uint32_t>(i), s1_of(static_cast<uint32_t>(i)),
               p_of(static_cast<uint32_t>(i))};
    ++next[static_cast<size_t>(by_p[i].p) + 1];
  }
  // Items given in cell order already (a table made at once lists its
  // cells so) are their own order.
  bool sorted = true;
  for (size_t i = 1; i < n && sorted; ++i) {
    sorted = by_p[i - 1].s1 < by_p[i].s1 ||
             (by_p[i - 1].s1 == by_p[i].s1 && by_p[i - 1].p <= by_p[i].p);
  }
  if (sorted) return by_p;
  std::vector<CellOrdered> order(n);
  for (size_t c = 1; c <= codes; ++c) next[c] += next[c - 1];
  for (size_t i = 0; i < n; ++i) {
    order[next[static_cast<size_t>(by_p[i].p)]++] = by_p[i];
  }
  std::fill(next.begin(), next.end(), 0);
  for (const CellOrdered& o : order) ++next[static_cast<size_t>(o.s1) + 1];
  for (size_t c = 1; c <= codes; ++c) next[c] += next[c - 1];
  for (const CellOrdered& o : order) {
    by_p[next[static_cast<size_t>(o.s1)]++] = o;
  }
  return by_p;
}

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_CELL_ORDER_H_
