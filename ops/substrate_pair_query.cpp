/*
 * Finds what can be made from two chosen substances and lists it. The operation draws its heading,
 * then two prompts put the names and codes of the substrates into the Session. The listing reads
 * them from there, so both must be set before it runs.
 */
#include "ops/substrate_pair_query.h"

#include "ops/list_pager.h"
#include "ops/method_rows.h"
#include "ops/method_text.h"
#include "ui/prompts.h"

namespace kompendium {

namespace {
// One tick of the 18.2 Hz system clock.
constexpr double kTickSeconds = 1.0 / 18.2;
}  // namespace

void ShowPairMethods(Session& s) {
  TextScreen& screen = s.io.screen();
  s.io.Tone(1000, kTickSeconds);
  screen.Clear();
  screen.PrintLine("Z surowcow:   >" + s.Substrate1Name + "<   i   >" +
                   s.Substrate2Name + "<    moga powstac:");
  // The heading fills row 1, so counting starts at 2; one method with its two lines takes it to 4.
  s.ListLineCounter = 2;
  const std::string pair = s.Substrate1Name + "+" + s.Substrate2Name + "->";
  for (const MethodRow& row :
       MethodsOfPair(s.kb, s.Substrate1Code, s.Substrate2Code)) {
    screen.PrintLine(pair + s.kb.NameOfCode(row.product));
    AdvanceListLine(s);
    screen.PrintLine(MethodDescription(s, row.description));
    AdvanceListLine(s);
  }
  s.MenuKey.clear();
}

void SubstratePairQuery(Session& s) {
  TextScreen& screen = s.io.screen();
  screen.Clear();
  SetStandardChooserLayout(s);
  screen.PrintLine(
      "                 Procedura sprawdza, co moze powstac z dwoch "
      "substratow (S1+S2).");
  AskFirstSubstrate(s);
  AskSecondSubstrate(s);
  ShowPairMethods(s);
}

}  // namespace kompendium
