// What the route searches ask of a cell of the reaction table.
#ifndef KOMPENDIUM_ROUTE_ROUTE_CHAIN_H_
#define KOMPENDIUM_ROUTE_ROUTE_CHAIN_H_

#include <cstdint>

#include "kb/reaction_table.h"
#include "ops/method_rows.h"
#include "route/route_types.h"

namespace kompendium {

// True when cell `cell` holds at least one method that a route search may
// use (a pair whose second-substrate code is above 0).
inline bool CellHasUsablePair(const SparseReactionTable& table, int32_t cell) {
  return table.HasFilledPair(cell);
}

// The method of a step: its cell, pair, second substrate and description
// number as the table holds them now.
inline MethodRow MethodOfStep(const SparseReactionTable& table,
                              const RouteStep& step) {
  const MethodPair pair = table.Pair(step.first, step.product, step.pair);
  return {step.first, pair.second_substrate, step.product, step.pair,
          pair.description};
}

}  // namespace kompendium

#endif  // KOMPENDIUM_ROUTE_ROUTE_CHAIN_H_
