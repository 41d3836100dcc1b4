// A chain of methods found by the route searches.
//
// Step 0 of a chain is level 1, the reaction that gives the product; the
// last step is the reaction that consumes the starting substance. Each step
// names its cell of the reaction table (first substrate, product) and the
// number of the method's pair in it.
#ifndef KOMPENDIUM_ROUTE_ROUTE_TYPES_H_
#define KOMPENDIUM_ROUTE_ROUTE_TYPES_H_

#include <cstdint>
#include <vector>

namespace kompendium {

struct RouteStep {
  int32_t first = 0;    // first substrate g
  int32_t product = 0;  // product X
  int32_t pair = 0;     // number of the method's pair in cell (g, X)
  bool operator==(const RouteStep&) const = default;
};

using RouteChain = std::vector<RouteStep>;

// The deepest level a route search may use.
inline constexpr int kMaxRouteLevels = 10;

}  // namespace kompendium

#endif  // KOMPENDIUM_ROUTE_ROUTE_TYPES_H_
