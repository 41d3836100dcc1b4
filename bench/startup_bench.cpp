// The real program's start-up on the generated base at the format's limits,
// measured end to end in a terminal: the program runs in a pseudo-terminal
// of 80x25 in the base's folder, and the clock runs from the key sent at the
// start screen until the menu bar's last item has been written to the
// terminal. That span holds the table creation, the loading of the
// substance lists and the reaction base, the reverse augmentation, the
// memory figures, the summary and the drawing of the screen.
//
// Usage: startup_bench [runs] [program]   (default 7 runs; the program
// defaults to kompendium in the build folder above this benchmark)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/child_measure.h"
#include "tests/limit_base.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What the terminal receives once the start screen waits for its key, and
// once the menu bar is complete (row 25 ends with this item; its first
// letter is drawn in another colour).
constexpr std::string_view kStartScreenShown = "Wcisnij dowolny klawisz.";
constexpr std::string_view kMenuBarShown = "icznosc";
constexpr double kDeadline_s = 30.0;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start)
      .count();
}

struct Child {
  pid_t pid = -1;
  int master_fd = -1;
};

// Starts the program on a new pseudo-terminal of 80x25 in `folder`.
Child StartInTerminal(const std::string& program, const fs::path& folder) {
  Child child;
  child.master_fd = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (child.master_fd < 0 || ::grantpt(child.master_fd) != 0 ||
      ::unlockpt(child.master_fd) != 0) {
    std::perror("posix_openpt");
    std::exit(1);
  }
  const std::string slave_name = ::ptsname(child.master_fd);
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  ::ioctl(child.master_fd, TIOCSWINSZ, &size);
  child.pid = ::fork();
  if (child.pid == 0) {
    ::setsid();
    const int slave = ::open(slave_name.c_str(), O_RDWR);
    if (slave < 0) ::_exit(126);
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    if (slave > 2) ::close(slave);
    ::close(child.master_fd);
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("KOMPENDIUM_SILENT", "1", 1);
    ::execl(program.c_str(), program.c_str(), "--graphics=none",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

// Reads the terminal's output until `text` has appeared in what was read
// since `from` (an offset into `seen`). False at the deadline or the end of
// the output.
bool ReadUntil(int fd, std::string& seen, size_t from, std::string_view text) {
  const Clock::time_point start = Clock::now();
  while (seen.find(text, from) == std::string::npos) {
    // The next search starts where a text split across reads may begin.
    if (seen.size() >= text.size()) {
      from = std::max(from, seen.size() - text.size() + 1);
    }
    const double left_ms = kDeadline_s * 1000 - MillisecondsSince(start);
    if (left_ms <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left_ms) + 1) <= 0) continue;
    char buffer[65536];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

struct Run {
  double to_start_screen_ms = 0;
  double key_to_menu_ms = 0;
};

Run RunOnce(const std::string& program, const fs::path& folder) {
  const Clock::time_point launched = Clock::now();
  Child child = StartInTerminal(program, folder);
  std::string seen;
  if (!ReadUntil(child.master_fd, seen, 0, kStartScreenShown)) {
    std::fprintf(stderr, "the start screen did not appear\n");
    std::exit(1);
  }
  Run run;
  run.to_start_screen_ms = MillisecondsSince(launched);
  const size_t before_key = seen.size();
  const Clock::time_point key_sent = Clock::now();
  if (::write(child.master_fd, " ", 1) != 1) std::exit(1);
  if (!ReadUntil(child.master_fd, seen, before_key, kMenuBarShown)) {
    std::fprintf(stderr, "the menu bar did not appear\n");
    std::exit(1);
  }
  run.key_to_menu_ms = MillisecondsSince(key_sent);
  // ESC at the menu ends the program; the rest of its output is drained.
  if (::write(child.master_fd, "\x1b", 1) != 1) std::exit(1);
  int status = 0;
  for (;;) {
    char buffer[4096];
    pollfd p{child.master_fd, POLLIN, 0};
    if (::waitpid(child.pid, &status, WNOHANG) == child.pid) break;
    if (::poll(&p, 1, 100) > 0 &&
        ::read(child.master_fd, buffer, sizeof buffer) <= 0) {
      ::waitpid(child.pid, &status, 0);
      break;
    }
  }
  ::close(child.master_fd);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the program ended with status %d\n", status);
    std::exit(1);
  }
  return run;
}

using kompendium::bench::Median;

}  // namespace

int main(int argc, char** argv) {
  namespace base = kompendium::limit_base;
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  std::string program =
      argc > 2
          ? argv[2]
          : (fs::read_symlink("/proc/self/exe").parent_path().parent_path() /
             "kompendium")
                .string();
  if (!fs::exists(program)) {
    std::fprintf(stderr, "no program at %s (build the kompendium target)\n",
                 program.c_str());
    return 1;
  }
  char folder_name[] = "/tmp/startup_bench_XXXXXX";
  if (::mkdtemp(folder_name) == nullptr) return 1;
  const fs::path folder = folder_name;
  base::GenerateBase(folder);

  std::vector<double> to_start, to_menu;
  for (int i = 0; i < runs; ++i) {
    const Run run = RunOnce(program, folder);
    to_start.push_back(run.to_start_screen_ms);
    to_menu.push_back(run.key_to_menu_ms);
  }
  fs::remove_all(folder);

  std::printf(
      "Program %s\non a base at the format's limits: %d main, %d auxiliary "
      "names, %d records, %d methods per cell; %d runs in an 80x25 "
      "pseudo-terminal\n\n",
      program.c_str(), base::kMainNames, base::kAuxNames, base::kRecords,
      base::kMethodsPerCell, runs);
  std::printf("%-44s %10s %10s\n", "span", "median ms", "best ms");
  std::printf("%-44s %10.1f %10.1f\n",
              "start of the process to the start screen", Median(to_start),
              *std::min_element(to_start.begin(), to_start.end()));
  std::printf("%-44s %10.1f %10.1f\n",
              "key at the start screen to the menu bar", Median(to_menu),
              *std::min_element(to_menu.begin(), to_menu.end()));
  std::printf("\nGoal: the menu bar well under a second after the key.\n");
  return 0;
}
