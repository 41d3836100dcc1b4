// The substrate pair query (key R): what forms from a first substrate
// together with a chosen second substrate.
#ifndef KOMPENDIUM_OPS_SUBSTRATE_PAIR_QUERY_H_
#define KOMPENDIUM_OPS_SUBSTRATE_PAIR_QUERY_H_

#include "ui/session.h"

namespace kompendium {

// What follows the two prompts: the tone, the heading with Substrate1Name
// and Substrate2Name as stored, and every method of cell (Substrate1Code, P)
// whose second substrate is Substrate2Code, for P ascending. A cell is read
// up to its first empty pair. Each method takes two listed lines: the names
// as stored ("S1+S2->P") and the whole description. Empties MenuKey.
void ShowPairMethods(Session& s);

// The menu operation: the heading under the prompt, AskFirstSubstrate,
// AskSecondSubstrate (either abandons the operation when nothing is
// chosen), then ShowPairMethods.
void SubstratePairQuery(Session& s);

}  // namespace kompendium

#endif  // KOMPENDIUM_OPS_SUBSTRATE_PAIR_QUERY_H_
