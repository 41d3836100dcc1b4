/*
 * Builds the table that binds each menu letter to its operation; the menu loop walks it from top
 * to bottom.
 */
#include "app/menu_operations.h"

#include "ops/occurrence_statistics.h"
#include "ops/phrase_search.h"
#include "ops/product_query.h"
#include "ops/reaction_table_plot.h"
#include "ops/substrate_pair_query.h"
#include "ops/substrate_query.h"
#include "ops/synthesis_methods.h"
#include "route/route_enumeration.h"
#include "route/shortest_route.h"

namespace kompendium {

MenuTable MenuOperations() {
  // The order matters: a key left by SubstrateQuery can still select ProductQuery, but not
  // PhraseSearch, whose test is already past.
  return {{
      {'C', false, FindShortestRoute},
      {'T', false, EnumerateRoutes},
      {'F', false, PhraseSearch},
      {'L', false, OccurrenceStatistics},
      {'M', false, SubstrateQuery},
      {'P', true, ProductQuery},
      {'R', false, SubstratePairQuery},
      {'S', false, SynthesisMethods},
      {'W', false, ReactionTablePlot},
  }};
}

}  // namespace kompendium
