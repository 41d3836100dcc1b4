/*
 * Lists everything that can be made from one chosen substance, whatever the second substrate. The
 * prompt stores the choice in the Session, and the listing walks its methods, printing each as a
 * coloured block or as a single line according to the base's listing switch.
 */
#include "ops/substrate_query.h"

#include "ops/list_pager.h"
#include "ops/method_block.h"
#include "ops/method_rows.h"
#include "ops/method_text.h"
#include "ui/key_waits.h"
#include "ui/prompts.h"

namespace kompendium {

namespace {

void PrintMethodLine(Session& s, const std::string& first, int p, int v,
                     int number) {
  TextScreen& screen = s.io.screen();
  screen.Print(first + "+" + ListedName(s.kb, v));
  // Moving back to column 25 lets the arrow overwrite a long pair of names: "CHLOREK BENZYLU+"
  // takes 16 columns, which leaves 8 for the second name, so "NaCN w DMSO" shows as "NaCN w D".
  screen.Locate(screen.CursorRow(), 25);
  screen.Print("->" + s.kb.NameOfCode(p));
  screen.Locate(screen.CursorRow(), 40);
  PrintMarkedDescription(s, number);
  AdvanceListLine(s);
}

}  // namespace

void ShowSubstrateMethods(Session& s) {
  TextScreen& screen = s.io.screen();
  screen.Clear();
  const std::string first = s.kb.UpperName(s.Substrate1Name);
  screen.PrintLine("Z surowca:   >" + first + "<    moga powstac:");
  s.ListLineCounter = 2;
  const bool blocks = s.kb.ListingSwitch == "T";
  for (const MethodRow& row : MethodsOfSubstrate(s.kb, s.Substrate1Code)) {
    if (blocks) {
      PrintMethodBlock(s, row.first, row.product,
                       MethodPair{row.second, row.description});
    } else {
      PrintMethodLine(s, first, row.product, row.second, row.description);
    }
  }
  s.MenuKey.clear();
  // The key is read into a local string so that MenuKey stays empty.
  std::string swallowed;
  const float pause_s = 0.2f;
  WaitKeyTimed(s.io, pause_s, swallowed);
}

void SubstrateQuery(Session& s) {
  TextScreen& screen = s.io.screen();
  screen.Clear();
  SetStandardChooserLayout(s);
  screen.PrintLine(
      "                 Procedura sprawdza, co moze powstac z danego "
      "substratu (S1).");
  AskFirstSubstrate(s);
  ShowSubstrateMethods(s);
}

}  // namespace kompendium
