#include "route/backward_search.h"

#include <algorithm>
#include <limits>

namespace kompendium {

struct BackwardSearch::Workspace {
  // For the current search, from_s1[c] - base is the distance from S1 to c
  // and to_p[c] - base the steps from c to P; a value below base is unknown.
  std::vector<uint32_t> from_s1;
  std::vector<uint32_t> to_p;
  // on_path[c] == base: c lies on a shortest chain beyond the middle (see
  // MarkShortestBeyondMiddle).
  std::vector<uint32_t> on_path;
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
      on_path.assign(size, 0);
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
  // Each step completes a whole layer, so the first meeting gives the
  // fewest reactions exactly: none met before, so no chain is shorter than
  // the two walks' depths together, and the substance met closes one of
  // that length.
  Workspace& w = *work_;
  w.to_p[static_cast<size_t>(p_)] = w.base;
  w.back.push_back(static_cast<int32_t>(p_));
  back_known_ = 0;
  while (known_ + back_known_ < max_levels_) {
    if (w.frontier.empty() || w.back.empty()) return false;
    if (w.frontier.size() <= w.back.size()) {
      ExpandTo(known_ + 1);
      for (int32_t y : w.frontier) {
        if (w.to_p[static_cast<size_t>(y)] >= w.base) {
          shortest_ = known_ + back_known_;
          return true;
        }
      }
      continue;
    }
    ++back_known_;
    const uint32_t steps = w.base + static_cast<uint32_t>(back_known_);
    bool met = false;
    w.back_next.clear();
    for (int32_t x : w.back) {
      for (const SparseReactionTable::Entry& e : table_.FirstSubstratesOf(x)) {
        if (e.index < 1) continue;
        uint32_t& dist = w.to_p[static_cast<size_t>(e.index)];
        if (dist >= w.base) continue;  // reached already
        if (!CellHasUsablePair(table_, e.cell)) continue;
        dist = steps;
        w.back_next.push_back(e.index);
        if (KnownDistance(e.index) <= known_) met = true;
      }
    }
    w.back.swap(w.back_next);
    if (met) {
      shortest_ = known_ + back_known_;
      return true;
    }
  }
  return false;
}

void BackwardSearch::MarkShortestBeyondMiddle() {
  // The middle: the substances at distance known_ from S1 and
  // back_known_ to P, each on a shortest chain. Every shortest chain
  // passes one of them, and from there each step leads to a substance one
  // step nearer to P; so the substances beyond the middle on shortest
  // chains are those reached from it by such steps.
  Workspace& w = *work_;
  const uint32_t middle_back = w.base + static_cast<uint32_t>(back_known_);
  std::vector<int32_t>& layer = w.next;
  layer.clear();
  for (int32_t m : w.frontier) {
    if (w.to_p[static_cast<size_t>(m)] == middle_back) {
      w.on_path[static_cast<size_t>(m)] = w.base;
      layer.push_back(m);
    }
  }
  std::vector<int32_t>& next = w.back_next;
  for (uint32_t steps = middle_back; steps > w.base && !layer.empty();
       --steps) {
    next.clear();
    for (int32_t x : layer) {
      for (const SparseReactionTable::Entry& e : table_.ProductsOf(x)) {
        if (e.index < 1) continue;
        const size_t y = static_cast<size_t>(e.index);
        if (w.to_p[y] != steps - 1 || w.on_path[y] == w.base) continue;
        if (!CellHasUsablePair(table_, e.cell)) continue;
        w.on_path[y] = w.base;
        next.push_back(e.index);
      }
    }
    layer.swap(next);
  }
  marked_ = true;
}

bool BackwardSearch::LeadsFromS1Within(int g, int levels_left, int level) {
  if (KnownDistance(g) <= levels_left) return true;
  if (levels_left <= known_) return false;  // the distances are complete
  // Only in the pass of the shortest length: g lies within levels_left of
  // S1 exactly when it lies on a shortest chain `level` steps before P.
  if (!marked_) MarkShortestBeyondMiddle();
  const Workspace& w = *work_;
  const size_t at = static_cast<size_t>(g);
  return w.on_path[at] == w.base &&
         w.to_p[at] == w.base + static_cast<uint32_t>(level);
}

std::optional<RouteChain> BackwardSearch::FirstChain(int level_limit) {
  if (!RouteWithinLimit()) return std::nullopt;
  // With the fewest reactions known, a shorter pass finds nothing, and the
  // pass of that length needs no more of the distances than the walks that
  // found it (LeadsFromS1Within); a longer pass needs them all up to its
  // limit.
  if (shortest_ > 0 && level_limit < shortest_) return std::nullopt;
  if (shortest_ <= 0 || level_limit > shortest_) ExpandTo(level_limit - 1);
  RouteChain chain;
  int x = p_;
  for (int k = 1; k <= level_limit; ++k) {
    const int levels_left = level_limit - k;
    bool entered = false;
    for (const SparseReactionTable::Entry& e : table_.FirstSubstratesOf(x)) {
      const int g = e.index;
      if (g < 1 || !LeadsFromS1Within(g, levels_left, k)) continue;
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
