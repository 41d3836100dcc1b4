// Taking methods out of the reaction table by their names, as key N does
// after a route: a blocked pair holds 0 in both values, in place, and every
// route search passes it by. Only the one direction named is blocked; the
// exchanged copy of a method with a main second substrate stays.
#ifndef KOMPENDIUM_ROUTE_BLOCK_METHODS_H_
#define KOMPENDIUM_ROUTE_BLOCK_METHODS_H_

#include "kb/reaction_table.h"

namespace kompendium {

// Blocks every pair of cell (s1, p) whose second substrate is s2 (the
// methods "s1 + s2 -> p", whatever their descriptions) and returns how many.
int BlockMethods(SparseReactionTable& table, int s1, int p, int s2);

}  // namespace kompendium

#endif  // KOMPENDIUM_ROUTE_BLOCK_METHODS_H_
