// The order of a batch of insertions by their cells: ascending first
// substrate, then ascending product, and the items of one cell in the order
// they were given (stable). Made by a stable counting pass into buckets of
// neighbouring first substrates, then, the buckets at once, a counting pass
// of each bucket by first substrate and a sort of each first substrate's
// items by product and item number (mostly a handful of items).
// Counting by every code at once would sweep counters for every code in
// every part, more than the items themselves in a base of a million records
// and hundreds of thousands of substances. Each item's cell travels with it,
// so that the passes and the reader of the result go through memory in
// sequence rather than back to the items.
#ifndef KOMPENDIUM_KB_CELL_ORDER_H_
#define KOMPENDIUM_KB_CELL_ORDER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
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
// part counts its own items of each bucket, and they go behind those of the
// parts before it in the same bucket.
template <typename S1Of, typename POf>
UnclearedVector<CellOrdered> CellOrder(size_t n, int32_t max_code, S1Of s1_of,
                                       POf p_of) {
  // Items worth a part of their own: the 30,000 items of a base at the
  // format's limits make eight parts. (Each part's loop bound is worked out
  // once: PartBegin divides 128-bit numbers, a call the loop cannot hoist.)
  constexpr size_t kPerPart = size_t{1} << 12;
  const size_t parts = PartCount(n, kPerPart);
  auto begin = [&](size_t part) { return PartBegin(n, parts, part); };
  UnclearedVector<CellOrdered> given(n);
  std::vector<uint8_t> part_sorted(parts, 1);
  auto before_or_same = [](const CellOrdered& a, const CellOrdered& b) {
    return a.s1 < b.s1 || (a.s1 == b.s1 && a.p <= b.p);
  };
  RunParts(parts, [&](size_t part) {
    const size_t end = begin(part + 1);
    for (size_t i = begin(part); i < end; ++i) {
      given[i] = {static_cast<uint32_t>(i), s1_of(static_cast<uint32_t>(i)),
                  p_of(static_cast<uint32_t>(i))};
      if (i > begin(part) && !before_or_same(given[i - 1], given[i])) {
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
    if (b > 0 && b < n) sorted = before_or_same(given[b - 1], given[b]);
  }
  if (sorted) return given;

  // Buckets of 2^shift neighbouring first substrates, at most kBuckets.
  constexpr size_t kBuckets = 1024;
  int shift = 0;
  while ((static_cast<size_t>(max_code) >> shift) >= kBuckets) ++shift;
  const size_t buckets = (static_cast<size_t>(max_code) >> shift) + 1;
  auto bucket_of = [shift](const CellOrdered& o) {
    return static_cast<size_t>(o.s1) >> shift;
  };
  // Each part's count of each bucket, then where each part's items of each
  // bucket begin (bucket by bucket, part by part), then the items to their
  // places: the items of a bucket stay in the order given.
  std::vector<uint32_t> next(parts * buckets, 0);
  RunParts(parts, [&](size_t part) {
    uint32_t* count = next.data() + part * buckets;
    const size_t end = begin(part + 1);
    for (size_t i = begin(part); i < end; ++i) {
      ++count[bucket_of(given[i])];
    }
  });
  std::vector<uint32_t> bucket_first(buckets + 1, 0);
  uint32_t at = 0;
  for (size_t b = 0; b < buckets; ++b) {
    bucket_first[b] = at;
    for (size_t part = 0; part < parts; ++part) {
      const uint32_t count = next[part * buckets + b];
      next[part * buckets + b] = at;
      at += count;
    }
  }
  bucket_first[buckets] = at;
  UnclearedVector<CellOrdered> order(n);
  RunParts(parts, [&](size_t part) {
    uint32_t* place = next.data() + part * buckets;
    const size_t end = begin(part + 1);
    for (size_t i = begin(part); i < end; ++i) {
      order[place[bucket_of(given[i])]++] = given[i];
    }
  });
  // Each bucket back into `given`: by first substrate (a counting pass),
  // then each first substrate's items by product; the item number decides
  // within a cell, so the order given stays. A bucket with fewer items than
  // first substrates is sorted as it is, so that a batch of a few items
  // among millions of codes does not clear counters for all of them.
  auto by_cell = [](const CellOrdered& x, const CellOrdered& y) {
    if (x.s1 != y.s1) return x.s1 < y.s1;
    return x.p < y.p || (x.p == y.p && x.item < y.item);
  };
  RunParts(buckets, [&, shift](size_t b) {
    const size_t lo = bucket_first[b];
    const size_t hi = bucket_first[b + 1];
    if (lo == hi) return;
    if (hi - lo < (size_t{1} << shift)) {
      std::copy(order.begin() + static_cast<std::ptrdiff_t>(lo),
                order.begin() + static_cast<std::ptrdiff_t>(hi),
                given.begin() + static_cast<std::ptrdiff_t>(lo));
      std::sort(given.begin() + static_cast<std::ptrdiff_t>(lo),
                given.begin() + static_cast<std::ptrdiff_t>(hi), by_cell);
      return;
    }
    const int32_t first_code = static_cast<int32_t>(b << shift);
    std::vector<uint32_t> s1_first((size_t{1} << shift) + 1, 0);
    for (size_t i = lo; i < hi; ++i) ++s1_first[order[i].s1 - first_code + 1];
    for (size_t c = 1; c < s1_first.size(); ++c) {
      s1_first[c] += s1_first[c - 1];
    }
    std::vector<uint32_t> place(s1_first.begin(), s1_first.end() - 1);
    for (size_t i = lo; i < hi; ++i) {
      given[lo + place[order[i].s1 - first_code]++] = order[i];
    }
    for (size_t c = 0; c + 1 < s1_first.size(); ++c) {
      const auto from =
          given.begin() + static_cast<std::ptrdiff_t>(lo + s1_first[c]);
      const auto to =
          given.begin() + static_cast<std::ptrdiff_t>(lo + s1_first[c + 1]);
      if (to - from > 1) std::sort(from, to, by_cell);
    }
  });
  return given;
}

// Where `parts` parts of `order` begin (bounds[i], with bounds[parts] its
// size), each at the first item of a cell, so that the parts hold whole
// cells; a part may be empty.
inline std::vector<size_t> CellPartBounds(std::span<const CellOrdered> order,
                                          size_t parts) {
  const size_t n = order.size();
  std::vector<size_t> bounds(parts + 1, n);
  for (size_t i = 0; i < parts; ++i) {
    size_t b = PartBegin(n, parts, i);
    while (b > 0 && b < n && order[b].s1 == order[b - 1].s1 &&
           order[b].p == order[b - 1].p) {
      ++b;
    }
    bounds[i] = i == 0 ? 0 : std::max(b, bounds[i - 1]);
  }
  return bounds;
}

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_CELL_ORDER_H_
