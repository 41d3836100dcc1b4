// The chains of the route enumeration as data: what key T shows one key
// press at a time, collected without a screen.
#ifndef KOMPENDIUM_ROUTE_CHAIN_LIST_H_
#define KOMPENDIUM_ROUTE_CHAIN_LIST_H_

#include <vector>

#include "kb/reaction_table.h"
#include "route/route_types.h"

namespace kompendium {

struct ListedChain {
  int number = 0;  // 1-based, in the order listed
  int levels = 0;  // the chain's number of reactions
  RouteChain chain;
};

// The chains from s1 to p of 1 reaction, then of 2, up to `max_levels` (at
// most kMaxRouteLevels), each level in search order, each chain once, as key
// T lists them on an unchanged table; at most `limit` chains.
std::vector<ListedChain> ListChains(const SparseReactionTable& table, int s1,
                                    int p, int max_levels, int limit);

}  // namespace kompendium

#endif  // KOMPENDIUM_ROUTE_CHAIN_LIST_H_
