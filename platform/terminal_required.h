// Whether the interactive program has a terminal to run on: keys are read
// from standard input in raw mode, so it must be a terminal; the screen is
// drawn on standard output, which must be a terminal or a pipe (a pipe to
// a pager or `tee` still reaches one). Into a file the program would run
// blind, its keys still acting on the base; from a file or /dev/null it
// could not read a key and would end at once as if ESC had been pressed.
#ifndef KOMPENDIUM_PLATFORM_TERMINAL_REQUIRED_H_
#define KOMPENDIUM_PLATFORM_TERMINAL_REQUIRED_H_

#include <string>

namespace kompendium {

// The message that says what is missing, or the empty text when `in_fd` is
// a terminal and `out_fd` a terminal or a pipe.
std::string MissingTerminal(int in_fd, int out_fd);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_TERMINAL_REQUIRED_H_
