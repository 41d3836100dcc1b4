#include "route/backward_search.h"

#include <algorithm>
#include <limits>

namespace kompendium {

struct BackwardSearch::Workspace {
  // For the current search, from_s1[c] - base is the distance from S1 to c
  // and to_p[c] - base the steps from c to P; a value below base is unknown.
  std::vector<uint32_t> from_s1;
  std::vector<uint32_t> to_p;
  uint32_t base = 1;
  uint32_t end = 1;               // above every value stored so far
  std::vector<int32_t> frontier;  // the substances at distance known_
  std::vector<int32_t> next;
  std::vector<int32_t> back;  // the substances at the backward walk's depth
  std::vector<int32_t> back_next;

  // Makes every value unknown for a search over main codes below `size`
  // whose values span `span` from the base.
  void Start(size_t size, uint32_t span) {
    if (from_s1.size() < size ||
        end > std::numeric_limits<uint32_t>::max() - span) {
      size = std::max(size, from_s1.size());
      from_s1.assign(size, 0);
      to_p.assign(size, 0);
      end = 1;
    }
    base = end;
    end = base + span;
    frontier.clear();
    back.clear();
  }
};

std::vector<std::unique_ptr<BackwardSearch::Workspace>>&
BackwardSearch::IdleWorkspaces() {
  thread_local std::vector<std::unique_ptr<Workspace>> idle;
  return idle;
}

BackwardSearch::BackwardSearch(const SparseReactionTable& table, int s1, int p,
                               int max_levels)
    : table_(table), s1_(s1), p_(p), max_levels_(max_levels) {
  std::vector<std::unique_ptr<Workspace>>& idle = IdleWorkspaces();
  if (idle.empty()) {
    work_ = std::make_unique<Workspace>();
  } else {
    work_ = std::move(idle.back());
    idle.pop_back();
  }
  work_->Start(static_cast<size_t>(table_.max_main()) + 1,
               static_cast<uint32_t>(std::max(max_levels_, 0)) + 1);
  if (s1_ < 1 || s1_ > table_.max_main()) return;
  work_->from_s1[static_cast<size_t>(s1_)] = work_->base;
  work_->frontier.push_back(static_cast<int32_t>(s1_));
}

BackwardSearch::~BackwardSearch() {
  IdleWorkspaces().push_back(std::move(work_));
}

void BackwardSearch::ExpandTo(int levels) {
  // Breadth-first from S1 along usable cells (x, y), x and y main codes.
  Workspace& w = *work_;
  for (levels = std::min(levels, max_levels_); known_ < levels; ++known_) {
    const uint32_t d = w.base + static_cast<uint32_t>(known_) + 1;
    w.next.clear();
    for (int32_t x : w.frontier) {
      for (const SparseReactionTable::Entry& e : table_.ProductsOf(x)) {
        if (e.index < 1) continue;
        uint32_t& dist = w.from_s1[static_cast<size_t>(e.index)];
        if (dist >= w.base) continue;  // reached already
        if (!CellHasUsablePair(table_, e.cell)) continue;
        dist = d;
        w.next.push_back(e.index);
      }
    }
    w.frontier.swap(w.next);
  }
}

int BackwardSearch::KnownDistance(int code) const {
  if (code < 0 || code > table_.max_main()) return max_levels_ + 1;
  const uint32_t dist = work_->from_s1[static_cast<size_t>(code)];
  if (dist < work_->base) return max_levels_ + 1;
  return static_cast<int>(dist - work_->base);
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
  // left to its passes. A walk that runs dry has met everything the other
  // side will ever reach, so there is no chain of any length.
  if (p_ < 1 || p_ > table_.max_main() || KnownDistance(p_) <= known_) {
    return true;
  }
  Workspace& w = *work_;
  w.to_p[static_cast<size_t>(p_)] = w.base;
  w.back.push_back(static_cast<int32_t>(p_));
  int back_known = 0;
  while (known_ + back_known < max_levels_) {
    if (w.frontier.empty() || w.back.empty()) return false;
    if (w.frontier.size() <= w.back.size()) {
      ExpandTo(known_ + 1);
      for (int32_t y : w.frontier) {
        if (w.to_p[static_cast<size_t>(y)] >= w.base) return true;
      }
      continue;
    }
    ++back_known;
    const uint32_t steps = w.base + static_cast<uint32_t>(back_known);
    w.back_next.clear();
    for (int32_t x : w.back) {
      for (const SparseReactionTable::Entry& e : table_.FirstSubstratesOf(x)) {
        if (e.index < 1) continue;
        uint32_t& dist = w.to_p[static_cast<size_t>(e.index)];
        if (dist >= w.base) continue;  // reached already
        if (!CellHasUsablePair(table_, e.cell)) continue;
        if (KnownDistance(e.index) <= known_) return true;
        dist = steps;
        w.back_next.push_back(e.index);
      }
    }
    w.back.swap(w.back_next);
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
      for (const NumberedPair& n : table_.Pairs(e.cell, PairWalk::kFilled)) {
        chain.push_back(RouteStep{static_cast<int32_t>(g),
                                  static_cast<int32_t>(x),
                                  static_cast<int32_t>(n.number)});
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
