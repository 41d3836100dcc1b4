// Bases beyond the format's limits: generated bases of realistic shape
// (tests/limit_base.h, GenerateLargeBase) of 10^4, 10^5 and 10^6 records
// with 3,000, 30,000 and 300,000 substances. For each:
// - the floor: `wc -l` of the three files, run as a process, in this run;
// - the load to the menu (configuration, tables, lists, base, reverse
//   augmentation), in a child process of its own, with its peak memory
//   (VmHWM), as a ratio to the floor and per 100,000 records; the loading's
//   threads are started before the clock, as the start-up starts them
//   before its start screen waits for a key;
// - `kompendium check` of the whole base (CheckBase), in a child of its own,
//   the threads started before the clock as for the load, as a ratio to the
//   load;
// - the queries on the loaded base: the shortest route (key C) for sampled
//   pairs, the enumeration up to the 334th chain (key T) for pairs that have
//   that many, the phrase search for a phrase found nowhere (key F), the
//   order of the statistics and its first page (key L) and the plot (key W),
//   as the screen shows them on the headless console.
// First of all, the chooser paging through 1,000,000 names.
// The load's growth between the sizes is printed last (time per record at
// each size, and the ratios of the totals).
//
// Usage: large_base_bench [largest records, 1000000] [runs, 3]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/child_measure.h"
#include "cli/base_check.h"
#include "kb/kb_error.h"
#include "kb/load_knowledge_base.h"
#include "kb/parallel_parts.h"
#include "ops/occurrence_statistics.h"
#include "ops/phrase_search.h"
#include "ops/reaction_table_plot.h"
#include "platform/headless_console.h"
#include "platform/key_text.h"
#include "platform/program_end.h"
#include "route/backward_search.h"
#include "route/chain_enumerator.h"
#include "route/route_enumeration.h"
#include "route/shortest_route.h"
#include "tests/limit_base.h"
#include "ui/list_chooser.h"

namespace kompendium {
namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::InChild;
using bench::Median;
using bench::MedianMs;
using bench::MsSince;
using bench::PeakKilobytes;
using bench::WcMs;

struct LoadFigures {
  double ms = 0;
  long peak_kb = 0;
  long baseline_kb = 0;
  long methods = 0;
  int ok = 0;
};

LoadFigures Load(const fs::path& folder) {
  std::fflush(stdout);
  return InChild<LoadFigures>([&] {
    LoadFigures f;
    f.baseline_kb = PeakKilobytes();
    KnowledgeBase kb;
    kb.Folder = folder;
    // The start screen's key wait, stood for by a pause shorter than any
    // key press takes.
    StartPartThreads();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    try {
      const Clock::time_point start = Clock::now();
      LoadKnowledgeBase(kb);
      f.ms = MsSince(start);
    } catch (const KbError& e) {
      for (const std::string& line : e.lines) {
        std::fprintf(stderr, "%s\n", line.c_str());
      }
      return f;
    }
    f.peak_kb = PeakKilobytes();
    f.methods = kb.TotalMethodCount;
    f.ok = 1;
    return f;
  });
}

// `kompendium check` of the whole base, in a child process of its own: its
// time, or a negative one when it did not run through.
double CheckMs(const fs::path& folder) {
  std::fflush(stdout);
  return InChild<double>([&] {
    // Timed as the load is, with the threads running, so that the ratio
    // compares the work (a command starts them with its loading: a
    // millisecond or two more for both).
    StartPartThreads();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const Clock::time_point start = Clock::now();
    try {
      volatile size_t problems = CheckBase(folder).size();
      (void)problems;
    } catch (...) {
      return -1.0;
    }
    return MsSince(start);
  });
}

void Row(const char* what, double ms, double goal_ms) {
  std::printf("    %-52s %9.3f ms  (goal < %g ms)\n", what, ms, goal_ms);
}

void RunToEnd(const std::function<void()>& f) {
  try {
    f();
  } catch (const ScriptEnd&) {
  }
}

void Choose(Session& s, int s1, int p) {
  s.Substrate1Code = s1;
  s.Substrate1Name = s.kb.NameOfCode(s1);
  s.ProductCode = p;
  s.ProductName = s.kb.NameOfCode(p);
}

// The queries, in one child process that loads the base first.
void Queries(const fs::path& folder, bool at_large_size) {
  std::fflush(stdout);
  InChild<int>([&] {
    HeadlessConsole io;
    Session s(io);
    s.kb.Folder = folder;
    LoadKnowledgeBase(s.kb);
    const double goal = at_large_size ? 200 : 16;
    KnowledgeBase& kb = s.kb;

    // Key C: sampled pairs, half of them drawn as the generator draws
    // substances (so hubs come often), half uniformly; the longest query as
    // the screen shows it.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(1, kb.MainCount);
    limit_base::Lcg heavy;
    std::vector<double> route_ms;
    int found = 0;
    for (int i = 0; i < 60; ++i) {
      const bool uniform = i % 2 == 0;
      const int s1 =
          uniform ? pick(rng) : limit_base::HeavyTailed(heavy, kb.MainCount);
      const int p =
          uniform ? pick(rng) : limit_base::HeavyTailed(heavy, kb.MainCount);
      Choose(s, s1, p);
      route_ms.push_back(MedianMs(3, [&] {
        io.screen().Clear();
        s.ListLineCounter = 0;
        ShowShortestRoute(s);
      }));
      if (s.RouteFound) ++found;
    }
    std::printf("    key C over %zu pairs (%d with a route): median %.3f ms\n",
                route_ms.size(), found, Median(route_ms));
    Row("key C: the slowest pair",
        *std::max_element(route_ms.begin(), route_ms.end()), 10);

    // Key T: pairs with at least 334 chains within 9 levels.
    double worst_t = 0;
    int rich = 0;
    for (int tries = 0; tries < 400 && rich < 4; ++tries) {
      const int s1 = limit_base::HeavyTailed(heavy, kb.MainCount);
      const int p = limit_base::HeavyTailed(heavy, kb.MainCount);
      ChainEnumerator chains(kb.ReactionTable, s1, p, 9);
      int count = 0;
      for (int level = 1; level <= 9 && count < 334; ++level) {
        while (count < 334 && chains.Next(level)) ++count;
      }
      if (count < 334) continue;
      ++rich;
      Choose(s, s1, p);
      worst_t = std::max(worst_t, MedianMs(3, [&] {
                           io.screen().Clear();
                           for (int k = 0; k < 334 + 9 + 1; ++k) io.Type("x");
                           ListRoutes(s);
                           while (io.keys_left() > 0) {
                             io.AwaitInput(-1);
                             io.PollKey();
                           }
                         }));
    }
    char what[80];
    std::snprintf(what, sizeof what,
                  "key T: 333 chains, the slowest of %d rich pairs", rich);
    Row(what, worst_t, 1000);

    Row("key F: a phrase found in no description",
        MedianMs(5, [&] { ListPhraseHits(s, "nie ma takiej frazy"); }), goal);
    Row("key L: the order of all substances",
        MedianMs(5,
                 [&] {
                   volatile size_t n = OccurrenceOrder(kb).size();
                   (void)n;
                 }),
        goal);
    Row("key L: to the first page's key wait",
        MedianMs(5, [&] { RunToEnd([&] { OccurrenceStatistics(s); }); }), goal);
    io.shows_pixels = true;
    Row("key W: the plot in the framebuffer",
        MedianMs(5,
                 [&] {
                   io.Type("x");
                   RunToEnd([&] { ReactionTablePlot(s); });
                 }),
        goal);
    io.shows_pixels = false;
    Row("key W: the text map",
        MedianMs(5,
                 [&] {
                   io.Type("x");
                   RunToEnd([&] { ReactionTablePlot(s); });
                 }),
        goal);
    std::fflush(stdout);
    return 1;
  });
}

// The chooser over 1,000,000 names: 1,000 pages down and closed, per key.
void ChooserFigure() {
  NameTable names;
  names.assign(1000001);
  for (int i = 1; i <= 1000000; ++i)
    names[static_cast<size_t>(i)] = limit_base::LargeMainName(i);
  std::vector<int32_t> marks(names.size(), 0);
  constexpr int kPages = 1000;
  const double ms = MedianMs(3, [&] {
    HeadlessConsole io;
    for (int i = 0; i < kPages; ++i) io.Type(ExtendedKey(scan::kPageDown));
    io.Type(kKeyEsc);
    ChooseFromList(io, names.views(), 1000000, 21, 35, 1, 2, marks);
  });
  std::printf(
      "\nchooser over 1,000,000 names: %d pages down in %.2f ms, %.4f ms a "
      "key\n",
      kPages, ms, ms / kPages);
}

struct SizeFigures {
  int records = 0;
  double load_ms = 0;
  double floor_ms = 0;
};

}  // namespace
}  // namespace kompendium

int main(int argc, char** argv) {
  using namespace kompendium;
  const int largest = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  // In a child of its own, so its names do not weigh on the peaks below.
  std::fflush(stdout);
  InChild<int>([] {
    ChooserFigure();
    std::fflush(stdout);
    return 1;
  });
  std::vector<SizeFigures> sizes;
  for (int records = 10000; records <= largest; records *= 10) {
    limit_base::LargeShape shape;
    shape.records = records;
    shape.substances = records * 3 / 10;
    const fs::path folder =
        fs::temp_directory_path() /
        ("kompendium_large_base_" + std::to_string(getpid()) + "_" +
         std::to_string(records));
    fs::remove_all(folder);
    std::fflush(stdout);
    InChild<int>([&] {
      limit_base::GenerateLargeBase(folder, shape);
      return 1;
    });
    uintmax_t bytes = 0;
    for (const char* name : {"CONFIG.SYN", "surowce.txt", "baza.txt"}) {
      bytes += fs::file_size(folder / name);
    }
    std::printf(
        "\n%d records, %d substances, %d reagents, %d methods a cell: %.1f "
        "MB of files\n",
        records, shape.substances, shape.reagents(), shape.methods_per_cell,
        bytes / 1048576.0);

    std::vector<double> floor_ms;
    std::vector<double> load_ms;
    std::vector<double> check_ms;
    LoadFigures last;
    for (int r = 0; r < runs; ++r) {
      floor_ms.push_back(WcMs(folder));
      last = Load(folder);
      if (!last.ok) {
        std::fprintf(stderr, "loading failed\n");
        return 1;
      }
      load_ms.push_back(last.ms);
      check_ms.push_back(CheckMs(folder));
    }
    const double floor = Median(floor_ms);
    const double load = Median(load_ms);
    std::printf("    read floor (wc -l of the three files)  %9.2f ms\n", floor);
    std::printf(
        "    load to the menu                       %9.2f ms = %.1f x the "
        "floor (goal < 5 x)\n",
        load, load / floor);
    std::printf(
        "    per 100,000 records                    %9.2f ms, %.1f MB peak\n",
        load * 1e5 / records,
        (last.peak_kb - last.baseline_kb) / 1024.0 * 1e5 / records);
    std::printf(
        "    peak memory (VmHWM)                    %9.1f MB (%.1f above "
        "the start; goal < 1024 MB at 10^6)\n",
        last.peak_kb / 1024.0, (last.peak_kb - last.baseline_kb) / 1024.0);
    std::printf("    methods after the augmentation         %9ld\n",
                last.methods);
    const double check = Median(check_ms);
    std::printf(
        "    kompendium check                       %9.2f ms = %.2f x the "
        "load (goal < 2 x)\n",
        check, check / load);
    std::fflush(stdout);
    Queries(folder, records >= 1000000);
    sizes.push_back({records, load, floor});
    fs::remove_all(folder);
  }

  std::printf("\nGrowth of the load (linear: a ratio of 10 per step)\n");
  for (size_t i = 0; i < sizes.size(); ++i) {
    std::printf("    %8d records: %9.2f ms, %.3f us a record, %.1f x floor",
                sizes[i].records, sizes[i].load_ms,
                sizes[i].load_ms * 1e3 / sizes[i].records,
                sizes[i].load_ms / sizes[i].floor_ms);
    if (i > 0) {
      std::printf(", %.1f x the size before",
                  sizes[i].load_ms / sizes[i - 1].load_ms);
    }
    std::printf("\n");
  }
  return 0;
}
