/*
 * Prints a fatal message, then throws ProgramEnd with the same lines and status 1.
 */
#include "platform/program_end.h"

#include "platform/text_screen.h"

namespace kompendium {

void EndWithMessage(TextScreen& screen, std::vector<std::string> lines) {
  for (const std::string& line : lines) screen.PrintLine(line);
  throw ProgramEnd{1, std::move(lines)};
}

}  // namespace kompendium
