/*
 * Blocks matching pairs of one cell in two passes.
 */
#include "route/block_methods.h"

#include <vector>

namespace kompendium {

int BlockMethods(SparseReactionTable& table, int s1, int p, int s2) {
  if (s2 <= 0) return 0;
  // Numbers are collected first, so the table never changes under the walk.
  std::vector<int> pairs;
  for (const NumberedPair& n : table.Pairs(s1, p, PairWalk::kFilled)) {
    if (n.pair.second_substrate == s2) pairs.push_back(n.number);
  }
  for (int pair : pairs) table.Block(s1, p, pair);
  return static_cast<int>(pairs.size());
}

}  // namespace kompendium
