// The two ways control leaves the normal flow.
//
// ProgramEnd unwinds to main, which restores the terminal and exits with
// `exit_status`: ESC at a key wait (status 0, no message), a fatal message
// (status 1, the message lines, which main shows again on the normal screen
// after the restore). The headless console of the tests ends a script that
// ran out with an exception of its own (ScriptEnd, headless_console.h).
//
// OperationAbandoned unwinds a menu operation to the main menu loop, which
// starts a new pass; nothing of the abandoned operation runs afterwards.
#ifndef KOMPENDIUM_PLATFORM_PROGRAM_END_H_
#define KOMPENDIUM_PLATFORM_PROGRAM_END_H_

#include <string>
#include <vector>

namespace kompendium {

class TextScreen;

struct ProgramEnd {
  int exit_status = 0;
  std::vector<std::string> message_lines;
};

struct OperationAbandoned {};

// Prints each line on the screen (ending the line) and ends the program with
// status 1 and those lines.
[[noreturn]] void EndWithMessage(TextScreen& screen,
                                 std::vector<std::string> lines);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_PROGRAM_END_H_
