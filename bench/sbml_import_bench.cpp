// The import of a genome-scale model (iJO1366, 2583 reactions, from
// Debian's python3-cobra package) and the loading of the base it gives.
// Each measurement runs in a child process of its own and reports its time
// and its peak memory (VmHWM) through a pipe:
// - reading the compressed model file into memory (the floor of the import);
// - reading the model through the SBML library into the import's model;
// - the whole import: reading, mapping and writing the four files;
// - reading the three files of the base into memory (the floor of the load);
// - loading the base as start-up does (lists, base, augmentation).
//
// Usage: sbml_import_bench [runs] [MODEL.xml.gz]   (default 5 runs; the
// median and the best time are shown)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/child_measure.h"
#include "kb/data_files.h"
#include "kb/kb_error.h"
#include "kb/load_knowledge_base.h"
#include "sbml/base_files.h"
#include "sbml/import_base.h"
#include "sbml/read_sbml.h"

namespace {

namespace fs = std::filesystem;
using kompendium::bench::Median;
using kompendium::bench::PeakKilobytes;
using namespace kompendium;

enum Stage { kReadFile, kReadModel, kImport, kReadBase, kLoad, kStageCount };
const char* const kStageNames[kStageCount] = {
    "read the model file only", "read the model (libSBML)",
    "whole import (read, map, write)", "read the base's files only",
    "load the base"};

struct Report {
  double seconds = 0;
  long peak_kb = 0;
  long baseline_kb = 0;
  long count = 0;  // bytes, reactions, methods: what the stage produced
  int ok = 0;
};

Report RunStage(Stage stage, const fs::path& model_file,
                const fs::path& folder) {
  Report report;
  report.baseline_kb = PeakKilobytes();
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  try {
    switch (stage) {
      case kReadFile: {
        std::ifstream in(model_file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        report.count = static_cast<long>(bytes.str().size());
        break;
      }
      case kReadModel: {
        auto read = sbml::ReadSbmlFile(model_file);
        if (!std::holds_alternative<sbml::Model>(read)) return report;
        report.count =
            static_cast<long>(std::get<sbml::Model>(read).reactions.size());
        break;
      }
      case kImport: {
        auto read = sbml::ReadSbmlFile(model_file);
        if (!std::holds_alternative<sbml::Model>(read)) return report;
        auto imported = sbml::ImportModel(std::get<sbml::Model>(read),
                                          sbml::CurrencyList::Default(), {});
        if (!std::holds_alternative<sbml::ImportedBase>(imported)) {
          return report;
        }
        const auto& base = std::get<sbml::ImportedBase>(imported);
        if (sbml::WriteBaseFiles(folder, base, true)) return report;
        report.count = static_cast<long>(base.methods.size());
        break;
      }
      case kReadBase: {
        size_t bytes = 0;
        for (const char* name : {"CONFIG.SYN", "surowce.txt", "reakcje.txt"}) {
          bytes += ReadDataFile(folder, name).size();
        }
        report.count = static_cast<long>(bytes);
        break;
      }
      case kLoad: {
        KnowledgeBase kb;
        kb.Folder = folder;
        LoadKnowledgeBase(kb);
        report.count = kb.TotalMethodCount;
        break;
      }
      case kStageCount:
        break;
    }
  } catch (const KbError& error) {
    for (const std::string& line : error.lines) {
      std::fprintf(stderr, "%s\n", line.c_str());
    }
    return report;
  }
  report.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  report.peak_kb = PeakKilobytes();
  report.ok = 1;
  return report;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const fs::path model_file =
      argc > 2 ? fs::path(argv[2])
               : fs::path(
                     "/usr/lib/python3/dist-packages/cobra/data/"
                     "iJO1366.xml.gz");
  const fs::path folder = fs::temp_directory_path() /
                          ("kompendium_sbml_bench_" + std::to_string(getpid()));
  std::printf("Model: %s (%ju bytes)\n", model_file.c_str(),
              static_cast<uintmax_t>(fs::file_size(model_file)));

  std::vector<std::vector<double>> times(kStageCount);
  std::vector<Report> last(kStageCount);
  for (int r = 0; r < runs; ++r) {
    // The import first: the later stages read the base it writes.
    for (int s = 0; s < kStageCount; ++s) {
      last[s] = bench::InChild<Report>(
          [&] { return RunStage(static_cast<Stage>(s), model_file, folder); });
      if (!last[s].ok) {
        std::fprintf(stderr, "%s failed\n", kStageNames[s]);
        return 1;
      }
      times[s].push_back(last[s].seconds);
    }
  }
  std::printf("\n%-34s %10s %10s %8s %10s %10s\n", "stage", "median ms",
              "best ms", "x floor", "peak MB", "above base");
  for (int s = 0; s < kStageCount; ++s) {
    const int floor = s < kReadBase ? kReadFile : kReadBase;
    std::printf("%-34s %10.2f %10.2f %8.1f %10.1f %10.1f\n", kStageNames[s],
                Median(times[s]) * 1e3,
                *std::min_element(times[s].begin(), times[s].end()) * 1e3,
                Median(times[s]) / Median(times[floor]),
                last[s].peak_kb / 1024.0,
                (last[s].peak_kb - last[s].baseline_kb) / 1024.0);
  }
  std::printf(
      "\nReactions read: %ld; methods written: %ld; methods after the "
      "augmentation: %ld\n",
      last[kReadModel].count, last[kImport].count, last[kLoad].count);
  std::printf(
      "\"x floor\" divides the median by that of reading the same input "
      "(the model file, or the base's files) into memory; peak MB is the "
      "child's VmHWM, \"above base\" without the VmHWM it started with.\n");
  for (const char* name : sbml::kBaseFileNames) {
    std::printf("  %-12s %9ju bytes\n", name,
                static_cast<uintmax_t>(fs::file_size(folder / name)));
  }
  fs::remove_all(folder);
  return 0;
}
