#include "route/route_step_line.h"

#include <algorithm>
#include <string>

#include "ops/method_text.h"
#include "platform/unicode_text.h"

namespace kompendium {

void PrintRouteStepLine(Session& s, int level, const RouteStep& step) {
  TextScreen& screen = s.io.screen();
  const MethodPair pair =
      s.kb.ReactionTable.Pair(step.first, step.product, step.pair);
  const int s2 = pair.second_substrate;
  const int d = pair.description;

  screen.PrintNumber(level);
  screen.Print(ListedName(s.kb, step.first) + "+" + ListedName(s.kb, s2) +
               "->" + ListedName(s.kb, step.product));
  // Column 35 of the row the cursor stands on: a longer text is overwritten
  // from there, a text that wrapped continues on its second row.
  screen.Locate(screen.CursorRow(), kRouteMarkColumn);
  screen.Print(kColumnMark);
  const size_t width = static_cast<size_t>(78 - kRouteMarkColumn);
  const std::string_view text = MethodDescription(s, d);
  screen.PrintLine(FirstChars(text, width));
}

}  // namespace kompendium
