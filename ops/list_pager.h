// The list pager shared by the paged listings.
#ifndef KOMPENDIUM_OPS_LIST_PAGER_H_
#define KOMPENDIUM_OPS_LIST_PAGER_H_

#include "ui/session.h"

namespace kompendium {

// Called once after each listed line. Adds 1 to ListLineCounter; past row 23
// it sets the counter to 2, waits for a key (ESC ends the program), blanks
// rows 2 to 23 and leaves the cursor at row 2, column 1.
void AdvanceListLine(Session& s);

}  // namespace kompendium

#endif  // KOMPENDIUM_OPS_LIST_PAGER_H_
