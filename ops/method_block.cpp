/*
 * Writes one method as two screen lines, names and then description, with a pager step after each,
 * so a page wait can fall between the two.
 */
#include "ops/method_block.h"

#include "ops/list_pager.h"
#include "ops/method_text.h"
#include "platform/unicode_text.h"

namespace kompendium {

void PrintMethodBlock(Session& s, const SubstanceCode& s1,
                      const SubstanceCode& p, const MethodPair& pair) {
  TextScreen& screen = s.io.screen();
  screen.SetColor(14);
  screen.Locate(screen.CursorRow(), 1);
  screen.Print(ListedName(s.kb, s1));
  screen.Locate(screen.CursorRow(), 20);
  screen.Print("+  " + ListedName(s.kb, pair.second_substrate));
  screen.Locate(screen.CursorRow(), 40);
  screen.PrintLine("->  " + ListedName(s.kb, p));
  AdvanceListLine(s);
  screen.SetColor(7);
  const std::string_view description = MethodDescription(s, pair.description);
  // Cut at 80 characters, the text takes one row, matching the single line counted below.
  screen.PrintLine(FirstChars(description, 80));
  AdvanceListLine(s);
  screen.SetColor(7);
}

}  // namespace kompendium
