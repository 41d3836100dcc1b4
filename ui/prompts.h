// The prompts for a product, a first and a second substrate. Each offers a
// list in the chooser and leaves the lowest marked entry in the session's
// result variables; with nothing marked it prints its message and abandons
// the calling operation (OperationAbandoned).
#ifndef KOMPENDIUM_UI_PROMPTS_H_
#define KOMPENDIUM_UI_PROMPTS_H_

#include <string>
#include <string_view>

#include "ui/session.h"

namespace kompendium {

void ClearSelectionMarks(Session& s);
// Sets ChooserLayout to 21 rows, width 35, frame at column 1, row 2, and
// `count` MainCount, as every operation does before its first prompt.
void SetStandardChooserLayout(Session& s);
void AskProduct(Session& s);
void AskFirstSubstrate(Session& s);
void AskSecondSubstrate(Session& s);

// A name as the confirmations show it, printed from `column`: filled with
// blanks to 35 characters; a longer name is cut where it would pass the
// row's end, so that it never runs into the next row.
std::string NameField(std::string_view name, int column);

}  // namespace kompendium

#endif  // KOMPENDIUM_UI_PROMPTS_H_
