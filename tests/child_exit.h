// Runs a test's body in a child process made by fork, for what must not
// touch the test process itself (its CPU affinity, its threads).
#ifndef KOMPENDIUM_TESTS_CHILD_EXIT_H_
#define KOMPENDIUM_TESTS_CHILD_EXIT_H_

#include <sys/wait.h>
#include <unistd.h>

namespace kompendium::testing_support {

// The exit status of a child that runs body() and exits with what it
// returns; -1 when the child was ended by a signal, -2 when there was none.
template <typename Body>
int ExitStatusInChild(Body body) {
  const pid_t child = fork();
  if (child < 0) return -2;
  if (child == 0) _exit(body());
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kompendium::testing_support

#endif  // KOMPENDIUM_TESTS_CHILD_EXIT_H_
