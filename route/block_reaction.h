// Key N after a route: takes one method of the route shown last out of the
// reaction table for the rest of the run.
#ifndef KOMPENDIUM_ROUTE_BLOCK_REACTION_H_
#define KOMPENDIUM_ROUTE_BLOCK_REACTION_H_

#include "ui/session.h"

namespace kompendium {

// Asks for a level of the route in ShownRoute and blocks that step's pair. A
// level that is no step of that route (below 1 or above its length) is
// refused and nothing changes. Prints at the cursor and clears nothing.
void BlockReaction(Session& s);

}  // namespace kompendium

#endif  // KOMPENDIUM_ROUTE_BLOCK_REACTION_H_
