/*
 * Calls MissingTerminal with pairs of descriptors from a pseudo-terminal, a pipe and /dev/null,
 * and compares the whole message, so a change of wording has to be made here too.
 */
#include "platform/terminal_required.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/test_pty.h"

namespace kompendium {
namespace {

TEST(MissingTerminalTest, KeysFromATerminalAndTheScreenToATerminalOrAPipe) {
  Pty pty(80, 25);
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  // Opened for reading and writing, so that one descriptor can stand as the input in one case and
  // the output in another.
  const int null_fd = open("/dev/null", O_RDWR);
  ASSERT_GE(null_fd, 0);
  const std::string no_input =
      "Program potrzebuje terminala: standardowe wejscie nie jest "
      "terminalem. Polecenia (kompendium --help) dzialaja bez niego.";
  const std::string no_output =
      "Program potrzebuje terminala: standardowe wyjscie nie jest "
      "terminalem. Polecenia (kompendium --help) dzialaja bez niego.";
  // A pipe is accepted as the output but refused as the input, so both of its ends appear.
  const struct {
    const char* what;
    int in_fd, out_fd;
    std::string message;
  } cases[] = {
      {"terminal both ways", pty.terminal(), pty.terminal(), ""},
      {"screen into a pipe", pty.terminal(), pipe_fds[1], ""},
      {"keys from /dev/null", null_fd, pty.terminal(), no_input},
      {"keys from a pipe", pipe_fds[0], pty.terminal(), no_input},
      {"screen into a file", pty.terminal(), null_fd, no_output},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MissingTerminal(c.in_fd, c.out_fd), c.message) << c.what;
  }
  close(null_fd);
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

}  // namespace
}  // namespace kompendium
