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

bool BackwardSearch::RouteWithinLimit() {
  if (route_within_limit_ < 0) {
    route_within_limit_ = MeetWithinLimit() ? 1 : 0;
  }
  return route_within_limit_ == 1;
}

bool BackwardSearch::MeetWithinLimit() {
  // A substance known to both walks, at distance a from S1 and b to P with
  // a + b at most max_levels, closes a chain within the limit; conversely a
  // chain of D reactions has such a substance once the two walks together
  // cover D levels. S1 = P is known to both from the start: such a search is
  // left to its passes.
  if (p_ < 1 || p_ > table_.max_main() || KnownDistance(p_) <= known_) {
    return true;
  }
  const uint8_t unknown = static_cast<uint8_t>(max_levels_ + 1);
  std::vector<uint8_t> to_p(distance_.size(), unknown);
  to_p[static_cast<size_t>(p_)] = 0;
  std::vector<int16_t> back{static_cast<int16_t>(p_)};
  std::vector<int16_t> next;
  int back_known = 0;
  while (known_ + back_known < max_levels_) {
    if (frontier_.empty() && back.empty()) return false;
    if (frontier_.size() <= back.size()) {
      ExpandTo(known_ + 1);
      for (int16_t y : frontier_) {
        if (to_p[static_cast<size_t>(y)] <= back_known) return true;
      }
      continue;
    }
    ++back_known;
    next.clear();
    for (int16_t x : back) {
      for (const SparseReactionTable::Entry& e : table_.FirstSubstratesOf(x)) {
        if (e.index < 1) continue;
        uint8_t& dist = to_p[static_cast<size_t>(e.index)];
        if (dist <= back_known) continue;
        if (!CellHasUsablePair(table_, e.cell)) continue;
        if (KnownDistance(e.index) <= known_) return true;
        dist = static_cast<uint8_t>(back_known);
        next.push_back(e.index);
      }
    }
    back.swap(next);
  }
  return false;
}

std::optional<RouteChain> BackwardSearch::FirstChain(int level_limit) {
  if (!RouteWithinLimit()) return std::nullopt;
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
