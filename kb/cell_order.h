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

#include "kb/parallel_parts.h"
#include "kb/part_array.h"

namespace kompendium {

// One item in cell order: its number and its cell.
struct CellOrdered {
  uint32_t item;
  int32_t s1;
  int32_t p;
};

// The items 0..n-1 in cell order. s1_of(i) and p_of(i) give item i's first
// substrate and product, both within 0..max_code; they are called from
// several threads at once. A large batch is ordered in parts at once: each
// part counts its own codes, and its items go behind those of the parts
// before it with the same code, so the order stays stable.
template <typename S1Of, typename POf>
UnclearedVector<CellOrdered> CellOrder(size_t n, int32_t max_code, S1Of s1_of,
                                       POf p_of) {
  constexpr size_t kPerPart = size_t{1} << 14;
  const size_t codes = static_cast<size_t>(max_code) + 1;
  // At most one part per thread: each part's counters span every code.
  const size_t parts = std::min(PartCount(n, kPerPart), PartThreads());
  auto begin = [&](size_t part) { return PartBegin(n, parts, part); };
  UnclearedVector<CellOrdered> by_p(n);
  std::vector<uint8_t> part_sorted(parts, 1);
  auto before_or_same = [](const CellOrdered& a, const CellOrdered& b) {
    return a.s1 < b.s1 || (a.s1 == b.s1 && a.p <= b.p);
  };
  RunParts(parts, [&](size_t part) {
    for (size_t i = begin(part); i < begin(part + 1); ++i) {
      by_p[i] = {static_cast<uint32_t>(i), s1_of(static_cast<uint32_t>(i)),
                 p_of(static_cast<uint32_t>(i))};
      if (i > begin(part) && !before_or_same(by_p[i - 1], by_p[i])) {
        part_sorted[part] = 0;
      }
    }
  });
  // Items given in cell order already (a table made at once lists its
  // cells so) are their own order.
  bool sorted =
      std::find(part_sorted.begin(), part_sorted.end(), 0) == part_sorted.end();
  for (size_t part = 1; part < parts && sorted; ++part) {
    const size_t b = begin(part);
    if (b > 0 && b < n) sorted = before_or_same(by_p[b - 1], by_p[b]);
  }
  if (sorted) return by_p;

  // One stable counting pass of `from` into `to` by key(item): each part's
  // count of each code, then where each part's items of each code begin
  // (code by code, part by part: worked out over ranges of codes at once),
  // then the items to their places.
  UnclearedVector<uint32_t> next(parts * codes);
  std::vector<uint32_t> code_first(codes + 1, 0);
  const size_t code_parts = PartCount(codes, kPerPart);
  auto for_codes = [&](auto work) {
    RunPartsOver(codes, code_parts, [&](size_t c, size_t) { work(c); });
  };
  auto pass = [&](const UnclearedVector<CellOrdered>& from,
                  UnclearedVector<CellOrdered>& to, auto key) {
    RunParts(parts, [&](size_t part) {
      uint32_t* count = next.data() + part * codes;
      std::fill(count, count + codes, 0);
      for (size_t i = begin(part); i < begin(part + 1); ++i) {
        ++count[static_cast<size_t>(key(from[i]))];
      }
    });
    for_codes([&](size_t c) {
      uint32_t total = 0;
      for (size_t part = 0; part < parts; ++part) {
        total += next[part * codes + c];
      }
      code_first[c + 1] = total;
    });
    for (size_t c = 0; c < codes; ++c) code_first[c + 1] += code_first[c];
    for_codes([&](size_t c) {
      uint32_t at = code_first[c];
      for (size_t part = 0; part < parts; ++part) {
        const uint32_t count = next[part * codes + c];
        next[part * codes + c] = at;
        at += count;
      }
    });
    RunParts(parts, [&](size_t part) {
      uint32_t* place = next.data() + part * codes;
      for (size_t i = begin(part); i < begin(part + 1); ++i) {
        to[place[static_cast<size_t>(key(from[i]))]++] = from[i];
      }
    });
  };
  UnclearedVector<CellOrdered> order(n);
  pass(by_p, order, [](const CellOrdered& o) { return o.p; });
  pass(order, by_p, [](const CellOrdered& o) { return o.s1; });
  return by_p;
}

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_CELL_ORDER_H_
