// Start-up loading at the format's limits: 9999 main and 22767 auxiliary
// names, 32767 records, 20 methods per cell. Generates such a base into a
// temporary folder, then times the configuration, the table creation, the
// substance lists, the base loading and the reverse augmentation, next to
// only reading the same files into memory, and reports the peak memory
// (VmHWM) of each, and the whole load as a multiple of a `wc -l` of the
// same files. The loading's threads are started before the clock, as the
// start-up starts them before its start screen waits for a key; the whole
// load is timed also with their start, as a command loads.
//
// Every measurement runs in a child process of its own, so one run's memory
// does not hide the next one's peak: a child runs the stages up to the one
// measured and reports its times and its VmHWM through a pipe.
//
// Usage: kb_load_bench [runs]   (default 7; the median and the best time are
// shown)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/child_measure.h"
#include "kb/array_blocks.h"
#include "kb/configuration.h"
#include "kb/data_files.h"
#include "kb/knowledge_base.h"
#include "kb/parallel_parts.h"
#include "kb/reaction_base.h"
#include "kb/reverse_augmentation.h"
#include "kb/substance_lists.h"
#include "platform/headless_console.h"
#include "platform/program_end.h"
#include "tests/limit_base.h"
#include "ui/console_loading.h"

namespace {

using kompendium::KnowledgeBase;
using kompendium::limit_base::GenerateBase;
using kompendium::limit_base::kAuxNames;
using kompendium::limit_base::kMainNames;
using kompendium::limit_base::kMethodsPerCell;
using kompendium::limit_base::kRecords;
namespace fs = std::filesystem;
using kompendium::bench::Median;
using kompendium::bench::PeakKilobytes;

// A console whose clock is real, so the insertion's ESC poll costs what it
// costs on a terminal; no key is ever waiting.
class BenchConsole : public kompendium::HeadlessConsole {
 public:
  double NowSeconds() override {
    return std::chrono::duration<double>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

enum Stage {
  kReadOnly,
  kConfiguration,
  kTables,
  kLists,
  kLoading,
  kAugmentation,
  kStageCount
};
const char* const kStageNames[kStageCount] = {"read the three files only",
                                              "configuration",
                                              "table creation",
                                              "substance lists",
                                              "reaction base loading",
                                              "reverse augmentation"};

struct Report {
  double seconds[kStageCount] = {};
  long peak_kb = 0;
  long baseline_kb = 0;
  long methods = 0;
  int ok = 0;
};

// How the loading's threads start: before the start screen's key wait, as
// the interactive start-up starts them (the key wait is stood for by a
// pause shorter than any key press takes), or at the start of the loading,
// as the commands start them.
enum class Threads { kStartedBefore, kStartedWithTheLoading };
constexpr auto kKeyWait = std::chrono::milliseconds(50);

// Runs the stages up to `last` (or only the reading of the files).
Report RunStages(const fs::path& folder, Stage last, Threads threads) {
  Report report;
  report.baseline_kb = PeakKilobytes();
  using Clock = std::chrono::steady_clock;
  auto seconds_since = [](Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  BenchConsole io;
  if (last == kReadOnly) {
    Clock::time_point start = Clock::now();
    size_t bytes = 0;
    for (const char* name : {"CONFIG.SYN", "surowce.txt", "baza.txt"}) {
      bytes += kompendium::ReadDataFile(folder, name).size();
    }
    report.seconds[kReadOnly] = seconds_since(start);
    report.methods = static_cast<long>(bytes);
  } else {
    KnowledgeBase kb;
    kb.Folder = folder;
    try {
      // As the start-up does: the arrays one stage drops are kept for the
      // next, and the threads start with the configuration.
      const kompendium::KeptArrayBlocks kept;
      if (threads == Threads::kStartedBefore) {
        kompendium::StartPartThreads();
        std::this_thread::sleep_for(kKeyWait);
      }
      Clock::time_point start = Clock::now();
      kompendium::StartPartThreads();
      kompendium::ReadConfiguration(kb, io);
      report.seconds[kConfiguration] = seconds_since(start);
      if (last >= kTables) {
        start = Clock::now();
        kb.CreateTables();
        report.seconds[kTables] = seconds_since(start);
      }
      if (last >= kLists) {
        start = Clock::now();
        kompendium::LoadSubstanceLists(kb, io);
        report.seconds[kLists] = seconds_since(start);
      }
      if (last >= kLoading) {
        start = Clock::now();
        kompendium::LoadReactionBase(kb, io);
        report.seconds[kLoading] = seconds_since(start);
        kb.BaseMethodCount = kb.DescriptionCount;
      }
      if (last >= kAugmentation) {
        start = Clock::now();
        kompendium::ReverseAugmentation(kb, io);
        report.seconds[kAugmentation] = seconds_since(start);
      }
      report.methods =
          last >= kAugmentation ? kb.TotalMethodCount : kb.DescriptionCount;
    } catch (const kompendium::ProgramEnd& end) {
      for (const std::string& line : end.message_lines) {
        std::fprintf(stderr, "%s\n", line.c_str());
      }
      return report;
    }
  }
  report.peak_kb = PeakKilobytes();
  report.ok = 1;
  return report;
}

Report InChild(const fs::path& folder, Stage last,
               Threads threads = Threads::kStartedBefore) {
  return kompendium::bench::InChild<Report>(
      [&] { return RunStages(folder, last, threads); });
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const fs::path folder = fs::temp_directory_path() /
                          ("kompendium_kb_bench_" + std::to_string(getpid()));
  // Generated in a child, so the parent, whose pages every measuring child
  // starts with, stays small.
  pid_t generator = fork();
  if (generator == 0) {
    GenerateBase(folder);
    _exit(0);
  }
  int status = 0;
  waitpid(generator, &status, 0);

  std::printf(
      "Base at the format's limits: %d main, %d auxiliary names, %d "
      "records, %d methods per cell\n",
      kMainNames, kAuxNames, kRecords, kMethodsPerCell);
  for (const char* name : {"CONFIG.SYN", "surowce.txt", "baza.txt"}) {
    std::printf("  %-12s %9ju bytes\n", name,
                static_cast<uintmax_t>(fs::file_size(folder / name)));
  }

  // Times: every stage of `runs` full runs; peaks: one child per stage.
  std::vector<std::vector<double>> times(kStageCount);
  std::vector<double> totals;
  std::vector<double> command_totals;  // the threads started with the loading
  std::vector<double> read_only;
  std::vector<double> wc_floor;
  Report full;
  for (int r = 0; r < runs; ++r) {
    full = InChild(folder, kAugmentation);
    if (!full.ok) {
      std::fprintf(stderr, "loading failed\n");
      return 1;
    }
    double total = 0;
    for (int s = kConfiguration; s < kStageCount; ++s) {
      times[s].push_back(full.seconds[s]);
      total += full.seconds[s];
    }
    totals.push_back(total);
    const Report command =
        InChild(folder, kAugmentation, Threads::kStartedWithTheLoading);
    double command_total = 0;
    for (int s = kConfiguration; s < kStageCount; ++s) {
      command_total += command.seconds[s];
    }
    command_totals.push_back(command_total);
    read_only.push_back(InChild(folder, kReadOnly).seconds[kReadOnly]);
    wc_floor.push_back(kompendium::bench::WcMs(folder));
  }
  times[kReadOnly] = read_only;

  std::printf("\n%-28s %10s %10s %12s %12s\n", "stage", "median ms", "best ms",
              "peak MB", "above base");
  for (int s = 0; s < kStageCount; ++s) {
    Report peak = InChild(folder, static_cast<Stage>(s));
    std::printf("%-28s %10.2f %10.2f %12.1f %12.1f\n", kStageNames[s],
                Median(times[s]) * 1e3,
                *std::min_element(times[s].begin(), times[s].end()) * 1e3,
                peak.peak_kb / 1024.0,
                (peak.peak_kb - peak.baseline_kb) / 1024.0);
  }
  std::printf("%-28s %10.2f %10.2f %12.1f %12.1f\n",
              "configuration to augmentation", Median(totals) * 1e3,
              *std::min_element(totals.begin(), totals.end()) * 1e3,
              full.peak_kb / 1024.0,
              (full.peak_kb - full.baseline_kb) / 1024.0);
  std::printf(
      "%-28s %10.2f %10.2f\n", "the same, threads started too",
      Median(command_totals) * 1e3,
      *std::min_element(command_totals.begin(), command_totals.end()) * 1e3);
  const double floor_ms = Median(wc_floor);
  std::printf("%-28s %10.2f %10.2f\n", "wc -l of the three files", floor_ms,
              *std::min_element(wc_floor.begin(), wc_floor.end()));
  std::printf(
      "\nConfiguration to augmentation: %.1f x the wc -l floor (goal < 5 "
      "x); with the threads' start, as a command loads: %.1f x\n",
      Median(totals) * 1e3 / floor_ms, Median(command_totals) * 1e3 / floor_ms);
  std::printf("Methods in the table after the augmentation: %ld\n",
              full.methods);
  std::printf(
      "Peak MB is the process's VmHWM after the stages up to that "
      "one; \"above base\" subtracts the VmHWM the child started "
      "with.\nThe wc -l floor is a process of its own, from its fork to its "
      "end.\nThe stages run as the start-up runs them, the threads started "
      "before the start screen's key wait;\n\"threads started too\" starts "
      "them with the loading, as the commands do.\nGoal: under 100 ms and "
      "under 64 MB on one core.\n");
  fs::remove_all(folder);
  return 0;
}
