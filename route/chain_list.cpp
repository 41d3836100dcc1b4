/*
 * Collects chains by draining one enumerator length by length, until the lengths or the limit run
 * out.
 */
#include "route/chain_list.h"

#include <optional>

#include "route/chain_enumerator.h"

namespace kompendium {

std::vector<ListedChain> ListChains(const SparseReactionTable& table, int s1,
                                    int p, int max_levels, int limit) {
  std::vector<ListedChain> chains;
  if (max_levels < 1 || limit < 1) return chains;
  ChainEnumerator enumerator(table, s1, p, max_levels);
  for (int level = 1; level <= max_levels; ++level) {
    while (std::optional<RouteChain> chain = enumerator.Next(level)) {
      // The size is read before the element is added, so numbers start at 1 and run on across
      // levels.
      chains.push_back(
          {static_cast<int>(chains.size()) + 1, level, std::move(*chain)});
      if (static_cast<int>(chains.size()) >= limit) return chains;
    }
  }
  return chains;
}

}  // namespace kompendium
