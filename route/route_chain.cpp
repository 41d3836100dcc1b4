/*
 * Stores route steps in the session's table, one row per level with columns 1 to 3 filled, and
 * tests cells for usable pairs.
 */
#include "route/route_chain.h"

namespace kompendium {

void ClearRouteSteps(Session& s) {
  for (auto& row : s.RouteSteps) row.fill(0);
}

void StoreRouteStep(Session& s, int level, const RouteStep& step) {
  // at() throws for a level outside the table.
  auto& row = s.RouteSteps.at(static_cast<size_t>(level));
  row[1] = step.first;
  row[2] = step.product;
  row[3] = step.slot;
}

bool CellHasUsablePair(const SparseReactionTable& table, int32_t cell) {
  std::span<const int16_t> slots = table.Slots(cell);
  for (size_t i = 0; i < slots.size(); i += 2) {
    if (slots[i] > 0) return true;
  }
  return false;
}

}  // namespace kompendium
