#include "ops/list_pager.h"

#include <string>

#include "ui/key_waits.h"

namespace kompendium {

void AdvanceListLine(Session& s) {
  ++s.ListLineCounter;
  if (s.ListLineCounter <= 23) return;
  s.ListLineCounter = 2;
  std::string key;
  WaitKeyOrQuit(s.io, key);
  TextScreen& screen = s.io.screen();
  screen.Locate(2, 1);
  // 80 blanks fill a row and leave the wrap pending, so the line end moves
  // down exactly one row: rows 2 to 23 are blanked without scrolling.
  const std::string blanks(80, ' ');
  for (int i = 0; i < 22; ++i) screen.PrintLine(blanks);
  screen.Locate(2, 1);
}

}  // namespace kompendium
