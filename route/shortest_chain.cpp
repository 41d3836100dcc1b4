/*
 * Repeats one backward search with a growing depth limit, so that the first chain found is also a
 * shortest one.
 */
#include "route/shortest_chain.h"

#include "route/backward_search.h"

namespace kompendium {

ShortestChain FindShortestChain(const SparseReactionTable& table, int s1, int p,
                                int max_levels) {
  ShortestChain result;
  if (max_levels < 1) return result;
  BackwardSearch search(table, s1, p, max_levels);
  for (int level = 1; level <= max_levels; ++level) {
    // Set before the search, so that a failed last pass leaves it at max_levels.
    result.levels = level;
    result.chain = search.FirstChain(level);
    if (result.chain) break;
  }
  return result;
}

}  // namespace kompendium
