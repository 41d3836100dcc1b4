/*
 * Checks the input first, then the output, and puts the first thing found missing into one
 * message; when both are unfit, only the input is named.
 */
#include "platform/terminal_required.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kompendium {

std::string MissingTerminal(int in_fd, int out_fd) {
  const char* missing = nullptr;
  // Read only after fstat has succeeded; a failed call counts as no pipe.
  struct stat out;
  if (::isatty(in_fd) == 0) {
    missing = "standardowe wejscie nie jest terminalem";
  } else if (::isatty(out_fd) == 0 &&
             !(::fstat(out_fd, &out) == 0 && S_ISFIFO(out.st_mode))) {
    missing = "standardowe wyjscie nie jest terminalem";
  }
  if (missing == nullptr) return "";
  return std::string("Program potrzebuje terminala: ") + missing +
         ". Polecenia (kompendium --help) dzialaja bez niego.";
}

}  // namespace kompendium
