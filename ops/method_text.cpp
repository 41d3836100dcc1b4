/*
 * Turns the codes and numbers of stored methods into the text that listings print. A description
 * number outside the table ends the program here, before its text is looked up.
 */
#include "ops/method_text.h"

#include <algorithm>

#include "platform/program_end.h"
#include "platform/unicode_text.h"

namespace kompendium {

std::string ListedName(const KnowledgeBase& kb, int code) {
  std::string name = kb.NameOfCode(code);
  return kb.IsAux(code) ? name : kb.UpperName(name);
}

std::string_view MethodDescription(Session& s, int number) {
  if (!s.kb.HasDescription(number)) {
    EndWithMessage(s.io.screen(), {"Numer opisu *" + std::to_string(number) +
                                   "* lezy poza tablica opisow."});
  }
  return s.kb.DescriptionOf(number);
}

void PrintMarkedDescription(Session& s, int number) {
  TextScreen& screen = s.io.screen();
  // The width is counted from the mark's column: 78 minus that column.
  const size_t width =
      static_cast<size_t>(std::max(0, 78 - screen.CursorCol()));
  // With the mark at column 25 the width is 53, so the text fills columns 26 to 78.
  screen.Print(kColumnMark);
  screen.PrintLine(FirstChars(MethodDescription(s, number), width));
}

}  // namespace kompendium
