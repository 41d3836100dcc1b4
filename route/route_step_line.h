// The line that shows one step of a route: the level in the number form, the
// names "G+S2->X" (main names upper-cased, an auxiliary second substrate as
// stored), the column mark at column 35 and the first 43 characters of the
// method's description.
#ifndef KOMPENDIUM_ROUTE_ROUTE_STEP_LINE_H_
#define KOMPENDIUM_ROUTE_ROUTE_STEP_LINE_H_

#include "route/route_chain.h"
#include "ui/session.h"

namespace kompendium {

inline constexpr int kRouteMarkColumn = 35;

// Prints the step line of `step` at `level` at the cursor and ends the line.
// The second substrate and the description are read from the step's pair.
void PrintRouteStepLine(Session& s, int level, const RouteStep& step);

}  // namespace kompendium

#endif  // KOMPENDIUM_ROUTE_ROUTE_STEP_LINE_H_
