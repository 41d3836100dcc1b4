// A chain of methods found by the route searches, and its record in the
// session's RouteSteps table.
//
// Step 0 of a chain is level 1, the reaction that gives the product; the
// last step is the reaction that consumes the starting substance. Each step
// names its cell of the reaction table (first substrate, product) and the odd
// slot of the method's pair in it.
#ifndef KOMPENDIUM_ROUTE_ROUTE_CHAIN_H_
#define KOMPENDIUM_ROUTE_ROUTE_CHAIN_H_

#include <cstdint>
#include <vector>

#include "kb/reaction_table.h"
#include "ui/session.h"

namespace kompendium {

struct RouteStep {
  int16_t first = 0;    // first substrate g
  int16_t product = 0;  // product X
  int16_t slot = 0;     // odd slot h of the pair in cell (g, X)
  bool operator==(const RouteStep&) const = default;
};

using RouteChain = std::vector<RouteStep>;

// The deepest level a route search may use: RouteSteps has rows 0 to 10.
inline constexpr int kMaxRouteLevels = 10;

// Sets every row of RouteSteps to zero.
void ClearRouteSteps(Session& s);
// Writes row `level` (1-based) of RouteSteps from `step`.
void StoreRouteStep(Session& s, int level, const RouteStep& step);

// True when cell `cell` holds at least one method that a route search may
// use (a pair whose second-substrate code is above 0).
bool CellHasUsablePair(const SparseReactionTable& table, int32_t cell);

}  // namespace kompendium

#endif  // KOMPENDIUM_ROUTE_ROUTE_CHAIN_H_
