// One method as a two-line block: the three names in yellow, then the
// description.
#ifndef KOMPENDIUM_OPS_METHOD_BLOCK_H_
#define KOMPENDIUM_OPS_METHOD_BLOCK_H_

#include <cstdint>

#include "ui/session.h"

namespace kompendium {

// Prints, from column 1 of the cursor's row, the name of s1 upper-cased, at
// column 20 "+  " and the name of the pair's second substrate (auxiliary names
// as stored), at column 40 "->  " and the name of p upper-cased, all in colour
// 14; then in colour 7 the first 80 characters of the pair's description. Each
// of the two lines is followed by AdvanceListLine; the cursor ends at column 1
// of the next row. A name longer than the room before the next column is
// overwritten from that column on.
void PrintMethodBlock(Session& s, const SubstanceCode& s1,
                      const SubstanceCode& p, const MethodPair& pair);

}  // namespace kompendium

#endif  // KOMPENDIUM_OPS_METHOD_BLOCK_H_
