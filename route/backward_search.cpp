#include "route/backward_search.h"

#include <algorithm>

namespace kompendium {

BackwardSearch::BackwardSearch(const SparseReactionTable& table, int s1, int p,
                               int max_levels)
    : table_(table), s1_(s1), p_(p), max_levels_(max_levels) {
  distance_.assign(static_cast<size_t>(table_.max_main()) + 1,
                   static_cast<uint8_t>(max_levels_ + 1));
  if (s1_ < 1 || s1_ > table_.max_main()) return;
  distance_[static_cast<size_t>(s1_)] = 0;
  frontier_.push_back(static_cast<int16_t>(s1_));
}

void BackwardSearch::ExpandTo(int levels) {
  // Breadth-first from S1 along usable cells (x, y), x and y main codes.
  std::vector<int16_t> next;
  for (levels = std::min(levels, max_levels_); known_ < levels; ++known_) {
    const int d = known_ + 1;
    next.clear();
    for (int16_t x : frontier_) {
      for (const SparseReactionTable::Entry& e : table_.ProductsOf(x)) {
        if (e.index < 1) continue;
        uint8_t& dist = distance_[static_cast<size_t>(e.index)];
        if (dist <= d) continue;
        if (!CellHasUsablePair(table_, e.cell)) continue;
        dist = static_cast<uint8_t>(d);
        next.push_back(e.index);
      }
    }
    frontier_.swap(next);
  }
}

int BackwardSearch::KnownDistance(int code) const {
  if (code < 0 || static_cast<size_t>(code) >= distance_.size()) {
    return max_levels_ + 1;
  }
  return distance_[static_cast<size_t>(code)];
}

int BackwardSearch::DistanceTo(int code) {
  ExpandTo(max_levels_);
  return KnownDistance(code);
}

std::optional<RouteChain> BackwardSearch::FirstChain(int level_limit) {
  ExpandTo(level_limit - 1);
  RouteChain chain;
  int x = p_;
  for (int k = 1; k <= level_limit; ++k) {
    const int levels_left = level_limit - k;
    bool entered = false;
    for (const SparseReactionTable::Entry& e : table_.FirstSubstratesOf(x)) {
      const int g = e.index;
      if (g < 1 || KnownDistance(g) > levels_left) continue;
      std::span<const int16_t> slots = table_.Slots(e.cell);
      for (size_t i = 0; i < slots.size(); i += 2) {
        if (slots[i] <= 0) continue;
        chain.push_back(RouteStep{static_cast<int16_t>(g),
                                  static_cast<int16_t>(x),
                                  static_cast<int16_t>(i + 1)});
        entered = true;
        break;
      }
      if (entered) break;
    }
    if (!entered) return std::nullopt;
    if (chain.back().first == s1_) return chain;
    x = chain.back().first;
  }
  // Not reached: an entered candidate always leads to S1 in time.
  return std::nullopt;
}

}  // namespace kompendium
