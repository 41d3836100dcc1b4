// Key C: the shortest chain of methods from a first substrate S1 to a
// product P, at most 7 reactions, with blocking by N and a new search.
#ifndef KOMPENDIUM_ROUTE_SHORTEST_ROUTE_H_
#define KOMPENDIUM_ROUTE_SHORTEST_ROUTE_H_

#include "ui/session.h"

namespace kompendium {

inline constexpr int kShortestRouteLevels = 7;

// The operation: asks for S1 and P, searches, shows the route and waits for
// a key into MenuKey. N (either case) blocks a step and searches again below;
// any other key returns with that key in MenuKey. ESC ends the program.
void FindShortestRoute(Session& s);

// One search for Substrate1Code -> ProductCode printed from the cursor: the
// header line, the pass lines for depth limits 1 up to the first success (the
// route's step lines before the success line, each followed by
// AdvanceListLine) and the closing line. Sets ShownRoute, RouteFound and
// LevelLimit.
void ShowShortestRoute(Session& s);

// The result line of the pass with depth limit `level`, and the line after
// the last pass.
void PrintPassLine(TextScreen& screen, int level, bool found);
void PrintClosingLine(TextScreen& screen, bool found);

}  // namespace kompendium

#endif  // KOMPENDIUM_ROUTE_SHORTEST_ROUTE_H_
