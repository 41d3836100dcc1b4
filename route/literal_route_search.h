// The two route searches written as plain depth-first recursions that try
// every chain of up to L reactions, cycles included, with nothing pruned.
// They are the reference the fast searches are checked against (tests) and
// timed against (benchmarks); the program itself does not use them.
//
// Both report each step of the accepted chain while the recursion unwinds,
// deepest level first, through `on_step` (level, step, second-substrate
// code), and leave the chain in `steps` (element k - 1 is level k). A search
// can be given a deadline or a limit of calls; when either is passed, the
// search stops and says so (timed_out).
#ifndef KOMPENDIUM_ROUTE_LITERAL_ROUTE_SEARCH_H_
#define KOMPENDIUM_ROUTE_LITERAL_ROUTE_SEARCH_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "kb/reaction_table.h"
#include "route/route_chain.h"

namespace kompendium {

class LiteralRouteSearch {
 public:
  using Clock = std::chrono::steady_clock;
  using StepReport =
      std::function<void(int level, const RouteStep& step, int s2)>;

  LiteralRouteSearch(const SparseReactionTable& table, int s1)
      : table_(table), s1_(s1) {}

  StepReport on_step;
  bool dense_scan = false;
  std::optional<Clock::time_point> deadline;
  std::optional<uint64_t> call_limit;  // counted over the object's searches

  bool route_found() const { return route_found_; }
  bool timed_out() const { return timed_out_; }
  uint64_t calls() const { return calls_; }
  // The chain accepted by the last search (empty when none).
  const RouteChain& steps() const { return steps_; }

  // One pass of the shortest-route search with depth limit L.
  bool TraceRouteBack(int p, int level_limit) {
    Begin(level_limit);
    Trace(p, 0, level_limit, false);
    return Finish();
  }

  // One search call of the enumeration: the first chain of exactly L
  // reactions that is not among `shown`.
  bool TraceNextRoute(int p, int level_limit,
                      const std::vector<RouteChain>& shown) {
    Begin(level_limit);
    shown_ = &shown;
    Trace(p, 0, level_limit, true);
    shown_ = nullptr;
    return Finish();
  }

 private:
  void Begin(int level_limit) {
    route_found_ = false;
    timed_out_ = false;
    steps_.assign(static_cast<size_t>(level_limit), RouteStep{});
    path_.assign(static_cast<size_t>(level_limit) + 1, RouteStep{});
  }
  bool Finish() {
    if (!route_found_) steps_.clear();
    while (!steps_.empty() && steps_.back() == RouteStep{}) steps_.pop_back();
    return route_found_;
  }
  // The candidate cells of product x by ascending first substrate: the
  // table's column of x, or with dense_scan every first substrate 1 to
  // MaxMain looked up one by one.
  template <typename F>
  void ForEachCell(int x, F&& f) const {
    if (dense_scan) {
      for (int g = 1; g <= table_.max_main(); ++g) {
        const int32_t cell = table_.Find(g, x);
        if (cell >= 0) f(g, cell);
      }
      return;
    }
    for (const SparseReactionTable::Entry& e : table_.FirstSubstratesOf(x)) {
      if (e.index >= 1) f(e.index, e.cell);
    }
  }
  bool OutOfTime() {
    if (timed_out_) return true;
    ++calls_;
    if (call_limit && calls_ > *call_limit) timed_out_ = true;
    if (deadline && (calls_ & 0x3fff) == 0 && Clock::now() > *deadline) {
      timed_out_ = true;
    }
    return timed_out_;
  }
  void Accept(int k, const RouteStep& step, int s2) {
    steps_[static_cast<size_t>(k) - 1] = step;
    if (on_step) on_step(k, step, s2);
  }

  // TraceRouteBack (exact false): a candidate g = S1 ends the chain.
  // TraceNextRoute (exact true): it ends the chain only at level L and when
  // the chain was not shown; otherwise the search goes on past S1.
  void Trace(int x, int depth, int level_limit, bool exact) {
    if (depth >= level_limit || OutOfTime()) return;
    const int k = depth + 1;
    ForEachCell(x, [&](int g, int32_t cell) {
      if (route_found_) return;
      for (const NumberedPair& n : table_.Pairs(cell, PairWalk::kFilled)) {
        const int h = n.number;
        const int s2 = n.pair.second_substrate;
        path_[static_cast<size_t>(k)] = Step(g, x, h);
        if (g == s1_) {
          route_found_ = true;
          if (exact) {
            if (WasShown(k)) route_found_ = false;
            if (k < level_limit) route_found_ = false;
            if (!route_found_) Trace(g, k, level_limit, exact);
          }
        } else {
          Trace(g, k, level_limit, exact);
        }
        if (route_found_) {
          Accept(k, Step(g, x, h), s2);
          return;
        }
      }
    });
  }

  // A chain is recognised by its steps: levels 1 to k of the current path.
  bool WasShown(int k) const {
    for (const RouteChain& c : *shown_) {
      if (c.size() != static_cast<size_t>(k)) continue;
      bool same = true;
      for (int t = 1; t <= k && same; ++t) {
        same = c[static_cast<size_t>(t) - 1] == path_[static_cast<size_t>(t)];
      }
      if (same) return true;
    }
    return false;
  }

  static RouteStep Step(int g, int x, int h) {
    return RouteStep{static_cast<int32_t>(g), static_cast<int32_t>(x),
                     static_cast<int32_t>(h)};
  }

  const SparseReactionTable& table_;
  int s1_;
  bool route_found_ = false;
  bool timed_out_ = false;
  uint64_t calls_ = 0;
  RouteChain steps_;
  RouteChain path_;
  const std::vector<RouteChain>* shown_ = nullptr;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_ROUTE_LITERAL_ROUTE_SEARCH_H_
