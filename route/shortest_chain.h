// The shortest route as data: the passes with growing depth limits up to the
// first that finds a chain, as key C runs them, without a screen.
#ifndef KOMPENDIUM_ROUTE_SHORTEST_CHAIN_H_
#define KOMPENDIUM_ROUTE_SHORTEST_CHAIN_H_

#include <optional>

#include "kb/reaction_table.h"
#include "route/route_types.h"

namespace kompendium {

struct ShortestChain {
  // The depth limit of the last pass made: the chain's length when one was
  // found, else the largest limit.
  int levels = 0;
  std::optional<RouteChain> chain;
};

// Runs the passes with depth limits 1, 2, ... `max_levels` (at most
// kMaxRouteLevels) from s1 to p over the table as it is now, and stops at
// the first pass that finds a chain. No chain is found when max_levels < 1.
ShortestChain FindShortestChain(const SparseReactionTable& table, int s1, int p,
                                int max_levels);

}  // namespace kompendium

#endif  // KOMPENDIUM_ROUTE_SHORTEST_CHAIN_H_
