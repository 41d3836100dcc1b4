// The order of a batch of insertions by their cells: ascending first
// substrate, then ascending product, and the items of one cell in the order
// they were given (stable). Made by two stable counting passes, first by
// product and then by first substrate, so the cost is linear in the items and
// in the largest code: a sort of a million records by cell costs two
// sequential sweeps and no comparisons.
#ifndef KOMPENDIUM_KB_CELL_ORDER_H_
#define KOMPENDIUM_KB_CELL_ORDER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kompendium {

// The item numbers 0..n-1 in cell order. s1_of(i) and p_of(i) give item i's
// first substrate and product, both within 0..max_code.
template <typename S1Of, typename POf>
std::vector<uint32_t> CellOrder(size_t n, int32_t max_code, S1Of s1_of,
                                POf p_of) {
  const size_t codes = static_cast<size_t>(max_code) + 1;
  std::vector<uint32_t> by_p(n);
  std::vector<uint32_t> order(n);
  std::vector<uint32_t> next(codes + 1);
  auto pass = [&](auto key_of, const uint32_t* in, std::vector<uint32_t>& out) {
    std::fill(next.begin(), next.end(), 0);
    for (size_t k = 0; k < n; ++k) {
      ++next[static_cast<size_t>(key_of(in ? in[k] : k)) + 1];
    }
    for (size_t c = 1; c <= codes; ++c) next[c] += next[c - 1];
    for (size_t k = 0; k < n; ++k) {
      const uint32_t item = in ? in[k] : static_cast<uint32_t>(k);
      out[next[static_cast<size_t>(key_of(item))]++] = item;
    }
  };
  pass(p_of, nullptr, by_p);
  pass(s1_of, by_p.data(), order);
  return order;
}

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_CELL_ORDER_H_
