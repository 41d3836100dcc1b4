// The command line's route as a whole process, against the load alone, on
// the yeast network and on the generated base at the format's limits: the
// program is started with `route FROM TO` for a few pairs, and the median
// time of a run is set against the median of a run that starts the process
// and loads the base but answers a query that costs nothing (methods of a
// product with few methods), and against a process that only starts
// (--version). The check of the whole base is timed the same way.
//
// Usage: cli_bench [runs] [program]   (default 9 runs; the program defaults
// to kompendium in the build folder above this benchmark)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/limit_base.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Runs the program once with its output thrown away; the exit status.
int RunOnce(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(),
                  environ) != 0) {
    std::perror("posix_spawn");
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The median wall time of `runs` runs, in milliseconds, and the status.
double MedianMs(const std::string& program,
                const std::vector<std::string>& args, int runs, int* status) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const Clock::time_point start = Clock::now();
    *status = RunOnce(program, args);
    times.push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

struct Pair {
  std::string from;
  std::string to;
};

void Report(const char* title, const std::string& program, const fs::path& base,
            const std::string& cheap_product, const std::vector<Pair>& pairs,
            int runs) {
  int status = 0;
  const double start_ms = MedianMs(program, {"--version"}, runs, &status);
  const double load_ms = MedianMs(
      program, {"methods", "--product", cheap_product, "--base", base.string()},
      runs, &status);
  const double check_ms =
      MedianMs(program, {"check", "--base", base.string()}, runs, &status);
  std::printf("%s\n", title);
  std::printf("  process start (--version)        %8.2f ms\n", start_ms);
  std::printf("  start + load (cheap query)       %8.2f ms\n", load_ms);
  std::printf(
      "  check of the whole base          %8.2f ms  (%.2f x load, "
      "status %d)\n",
      check_ms, check_ms / load_ms, status);
  for (const Pair& pair : pairs) {
    const double route_ms = MedianMs(
        program, {"route", pair.from, pair.to, "--base", base.string()}, runs,
        &status);
    std::printf(
        "  route                            %8.2f ms  (%.2f x load, %s): "
        "%s -> %s\n",
        route_ms, route_ms / load_ms, status == 0 ? "found" : "none",
        pair.from.c_str(), pair.to.c_str());
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  namespace lb = kompendium::limit_base;
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  const std::string program =
      argc > 2
          ? argv[2]
          : (fs::path(argv[0]).parent_path() / ".." / "kompendium").string();
  const char* source = std::getenv("KOMPENDIUM_SOURCE_DIR");
  const fs::path root = source ? source : fs::path(KOMPENDIUM_SOURCE_DIR);

  Report("yeast network", program, root / "data/examples/yeast", "L-lysine",
         {{"D-glucose", "ethanol"},
          {"L-aspartate", "L-lysine"},
          {"acetyl-CoA", "palmitate"},
          {"ethanol", "D-glucose"}},
         runs);

  const fs::path limits =
      fs::temp_directory_path() /
      ("kompendium_cli_bench_" + std::to_string(::getpid()));
  lb::GenerateBase(limits);
  Report("generated base at the format's limits", program, limits,
         lb::MainName(2),
         {{lb::MainName(1), lb::MainName(2)},
          {lb::MainName(17), lb::MainName(1003)},
          {lb::MainName(4242), lb::MainName(99)},
          {lb::MainName(9999), lb::MainName(1)}},
         runs);
  fs::remove_all(limits);
  return 0;
}
