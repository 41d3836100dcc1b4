// What the route searches ask of a cell of the reaction table.
#ifndef KOMPENDIUM_ROUTE_ROUTE_CHAIN_H_
#define KOMPENDIUM_ROUTE_ROUTE_CHAIN_H_

#include <cstdint>

#include "kb/reaction_table.h"
#include "route/route_types.h"

namespace kompendium {

// True when cell `cell` holds at least one method that a route search may
// use (a pair whose second-substrate code is above 0).
inline bool CellHasUsablePair(const SparseReactionTable& table, int32_t cell) {
  return table.HasFilledPair(cell);
}

}  // namespace kompendium

#endif  // KOMPENDIUM_ROUTE_ROUTE_CHAIN_H_
