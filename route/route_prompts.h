// The prompts both route operations begin with: S1, its confirmation
// beside the list, then P.
#ifndef KOMPENDIUM_ROUTE_ROUTE_PROMPTS_H_
#define KOMPENDIUM_ROUTE_ROUTE_PROMPTS_H_

#include "ui/session.h"

namespace kompendium {

// Sets the standard chooser layout, asks for S1, prints "surowiec_1:" at
// row `confirm_row` and S1's name below it (column 40), then asks for P.
// Nothing chosen abandons the calling operation.
void AskRouteEnds(Session& s, int confirm_row);

}  // namespace kompendium

#endif  // KOMPENDIUM_ROUTE_ROUTE_PROMPTS_H_
