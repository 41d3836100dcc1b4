/*
 * Runs the two chooser prompts in a fixed order, because the confirmation printed between them
 * reads the name the first one stores.
 */
#include "route/route_prompts.h"

#include "ui/prompts.h"

namespace kompendium {

void AskRouteEnds(Session& s, int confirm_row) {
  TextScreen& screen = s.io.screen();
  SetStandardChooserLayout(s);
  AskFirstSubstrate(s);
  screen.Locate(confirm_row, 40);
  screen.Print("surowiec_1:         ");
  screen.Locate(confirm_row + 1, 40);
  screen.Print(NameField(s.Substrate1Name, 40));
  AskProduct(s);
}

}  // namespace kompendium
