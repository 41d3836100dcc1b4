// The chains of exactly L reactions from S1 to P, one at a time in search
// order, each once.
//
// Search order is the order of the depth-first search backwards from P: the
// reaction that gives P by ascending first substrate and pair, then the
// reaction one level deeper in the same way, and so on. Unlike the shortest
// route, a chain of the enumeration may pass through S1 or any substance more
// than once; only its last step must consume S1, at level L exactly.
//
// The enumerator remembers the chain it delivered last and resumes after it:
// the next chain is the first chain of the current table that comes after
// the last one in search order. As blocking only takes pairs away, every
// chain before that point has been shown already, so this is the first chain
// not yet shown. Dead branches are never entered: the substances from which
// S1 is reached backwards in exactly m reactions are computed for every m
// once, and again after the table changed (Refresh).
#ifndef KOMPENDIUM_ROUTE_CHAIN_ENUMERATOR_H_
#define KOMPENDIUM_ROUTE_CHAIN_ENUMERATOR_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "kb/reaction_table.h"
#include "route/route_chain.h"

namespace kompendium {

class ChainEnumerator {
 public:
  // Levels 1 to `max_levels` (at most kMaxRouteLevels) can be enumerated.
  ChainEnumerator(const SparseReactionTable& table, int s1, int p,
                  int max_levels);

  // To be called after pairs of the table were blocked, before the next
  // Next: the reach sets must describe the current table.
  void Refresh();

  // The next chain of exactly `level_limit` reactions, or nothing when every
  // chain of that length has been delivered. A new length starts from its
  // first chain.
  std::optional<RouteChain> Next(int level_limit);

 private:
  // True when S1 reaches `code` forwards in exactly `m` reactions.
  bool Reaches(int m, int code) const;
  // The first usable candidate of level k (1-based) under product `x` that
  // comes after (after_g, after_pair) in search order and from which S1 is
  // reached in the levels left; (0, 0) for the first of all.
  std::optional<RouteStep> FirstCandidate(int level_limit, int k, int x,
                                          int after_g, int after_pair) const;
  // Completes `chain` (its first `k - 1` levels given) with the first
  // candidates from level k on.
  bool Complete(int level_limit, int k, RouteChain& chain) const;
  bool PairUsable(const RouteStep& step) const;

  const SparseReactionTable& table_;
  int s1_;
  int p_;
  int max_levels_;
  size_t words_;
  // reach_[m] is a bit set over the main codes.
  std::vector<std::vector<uint64_t>> reach_;
  int last_level_ = 0;
  RouteChain last_;  // the chain delivered last at last_level_
  bool exhausted_ = false;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_ROUTE_CHAIN_ENUMERATOR_H_
