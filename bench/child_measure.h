// Measuring a piece of work in a child process of its own, so that one
// measurement's memory does not hide the next one's peak: the child runs the
// work and sends its result back through a pipe.
#ifndef KOMPENDIUM_BENCH_CHILD_MEASURE_H_
#define KOMPENDIUM_BENCH_CHILD_MEASURE_H_

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace kompendium::bench {

// The process's peak resident memory (VmHWM) in kilobytes, -1 when unknown.
inline long PeakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// What `work` returns when run in a child process; a value-initialised
// Report when the child sent nothing. Report must be trivially copyable.
template <typename Report, typename Work>
Report InChild(Work&& work) {
  static_assert(std::is_trivially_copyable_v<Report>);
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const Report report = work();
    ssize_t ignored = write(fds[1], &report, sizeof report);
    (void)ignored;
    _exit(0);
  }
  close(fds[1]);
  Report report{};
  if (read(fds[0], &report, sizeof report) != sizeof report) report = Report{};
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return report;
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start)
      .count();
}

// The median time of `runs` calls of `f`, in milliseconds.
inline double MedianMs(int runs, const std::function<void()>& f) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const Clock::time_point start = Clock::now();
    f();
    ms.push_back(MsSince(start));
  }
  return Median(std::move(ms));
}

// The read floor of a base: `wc -l` of its three files in `folder`, as a
// process of its own, in milliseconds from the fork to its end.
inline double WcMs(const std::filesystem::path& folder) {
  std::fflush(stdout);
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const std::string config = (folder / "CONFIG.SYN").string();
    const std::string lists = (folder / "surowce.txt").string();
    const std::string base = (folder / "baza.txt").string();
    if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(1);
    execlp("wc", "wc", "-l", config.c_str(), lists.c_str(), base.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return MsSince(start);
}

}  // namespace kompendium::bench

#endif  // KOMPENDIUM_BENCH_CHILD_MEASURE_H_
