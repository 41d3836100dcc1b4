// The substrate query (key M): what forms from a first substrate with any
// second substrate.
#ifndef KOMPENDIUM_OPS_SUBSTRATE_QUERY_H_
#define KOMPENDIUM_OPS_SUBSTRATE_QUERY_H_

#include "ui/session.h"

namespace kompendium {

// What follows the prompt: the heading with Substrate1Name upper-cased and
// every method of the cells (Substrate1Code, P) for P ascending, each cell
// read up to its first empty pair. With ListingSwitch exactly "T" each
// method is a PrintMethodBlock; otherwise one line: "S1+S2" (main names
// upper-cased), at column 25 "->" and the product as stored, at column 40
// the column mark and the first 38 characters of the description. Then
// empties MenuKey and waits 0.2 seconds, swallowing a key typed meanwhile.
void ShowSubstrateMethods(Session& s);

// The menu operation: the heading under the prompt, AskFirstSubstrate (which
// abandons the operation when nothing is chosen), then ShowSubstrateMethods.
void SubstrateQuery(Session& s);

}  // namespace kompendium

#endif  // KOMPENDIUM_OPS_SUBSTRATE_QUERY_H_
