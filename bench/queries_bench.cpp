// Timings of the query operations (keys P, M, R, F, L, W) on two bases: one
// generated at the format's limits (9999 main and 22767 auxiliary
// substances, 32767 methods, 20 methods a cell) and the yeast network in
// data/examples/yeast. Each operation runs on the headless console with the
// key presses its page waits need; the figures are the median of several
// runs in milliseconds, printed as a table.
//
// Usage: queries_bench [folder of the yeast base]; without an argument the
// folder is found below KOMPENDIUM_SOURCE_DIR when it is set, else in the
// source tree the build was configured from.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/child_measure.h"
#include "kb/load_knowledge_base.h"
#include "ops/occurrence_statistics.h"
#include "ops/phrase_search.h"
#include "ops/product_query.h"
#include "ops/reaction_table_plot.h"
#include "ops/substrate_pair_query.h"
#include "ops/substrate_query.h"
#include "platform/headless_console.h"
#include "platform/program_end.h"
#include "tests/limit_base.h"
#include "ui/console_loading.h"

namespace kompendium {
namespace {

using bench::Clock;
using bench::MedianMs;

void TypeKeys(HeadlessConsole& io, long n) {
  for (long i = 0; i < n; ++i) io.Type("x");
}

// Runs `f` on the headless console and swallows the end that comes when the
// script runs out (the first page wait when no keys were typed).
void RunToEnd(const std::function<void()>& f) {
  try {
    f();
  } catch (const ScriptEnd&) {
  }
}

void LoadBase(KnowledgeBase& kb, Console& io,
              const std::filesystem::path& dir) {
  kb.Folder = dir;
  LoadKnowledgeBase(kb, io);
}

// The pairs stored in a cell (pairs with code 0 not counted).
int PairsIn(const SparseReactionTable& table, int32_t cell) {
  return table.FilledPairCount(cell);
}

struct Heaviest {
  int code = 1;
  int pairs = 0;
};

// The substance with the most pairs in its row (ProductsOf) or column
// (FirstSubstratesOf) of the table.
using CellList = const std::vector<SparseReactionTable::Entry>& (
    SparseReactionTable::*)(int) const;
Heaviest HeaviestOf(const KnowledgeBase& kb, CellList cells) {
  Heaviest h;
  for (int code = 1; code <= kb.MaxMain; ++code) {
    int n = 0;
    for (const auto& e : (kb.ReactionTable.*cells)(code)) {
      n += PairsIn(kb.ReactionTable, e.cell);
    }
    if (n > h.pairs) h = {code, n};
  }
  return h;
}

// The second substrate that occurs most often with first substrate s1.
int MostFrequentSecond(const KnowledgeBase& kb, int s1) {
  std::vector<int> seen;
  for (const auto& e : kb.ReactionTable.ProductsOf(s1)) {
    for (const NumberedPair& n :
         kb.ReactionTable.Pairs(e.cell, PairWalk::kLeading)) {
      seen.push_back(n.pair.second_substrate);
    }
  }
  std::sort(seen.begin(), seen.end());
  int best = seen.empty() ? 1 : seen[0], best_n = 0;
  for (size_t i = 0; i < seen.size();) {
    size_t j = i;
    while (j < seen.size() && seen[j] == seen[i]) ++j;
    if (static_cast<int>(j - i) > best_n)
      best = seen[i], best_n = static_cast<int>(j - i);
    i = j;
  }
  return best;
}

void Report(const char* what, double ms) {
  std::printf("  %-56s %9.3f ms\n", what, ms);
}

void BenchQueries(const char* title, HeadlessConsole& io, Session& s) {
  KnowledgeBase& kb = s.kb;
  constexpr int kRuns = 7;
  const Heaviest product =
      HeaviestOf(kb, &SparseReactionTable::FirstSubstratesOf);
  const Heaviest first = HeaviestOf(kb, &SparseReactionTable::ProductsOf);
  std::printf("%s: %d main, %d auxiliary, %d descriptions, %zu cells\n", title,
              kb.MainCount, kb.AuxCount, kb.DescriptionCount,
              kb.ReactionTable.cell_count());
  std::printf(
      "  heaviest product %d (%d methods), heaviest first substrate %d (%d "
      "methods)\n",
      product.code, product.pairs, first.code, first.pairs);

  s.ProductCode = static_cast<SubstanceCode>(product.code);
  s.ProductName = kb.NameOfCode(product.code);
  Report("P: first page of the heaviest product",
         MedianMs(kRuns, [&] { RunToEnd([&] { ShowProductMethods(s); }); }));
  Report("P: whole listing of the heaviest product", MedianMs(kRuns, [&] {
           TypeKeys(io, product.pairs / 22 + 1);
           RunToEnd([&] { ShowProductMethods(s); });
         }));

  s.Substrate1Code = static_cast<SubstanceCode>(first.code);
  s.Substrate1Name = kb.NameOfCode(first.code);
  kb.ListingSwitch = "N";
  Report("M: whole one-line listing of the heaviest substrate",
         MedianMs(kRuns, [&] {
           TypeKeys(io, first.pairs / 22 + 1);
           RunToEnd([&] { ShowSubstrateMethods(s); });
         }));
  kb.ListingSwitch = "T";
  Report("M: whole block listing (\"T\") of the heaviest substrate",
         MedianMs(kRuns, [&] {
           TypeKeys(io, first.pairs / 11 + 1);
           RunToEnd([&] { ShowSubstrateMethods(s); });
         }));

  s.Substrate2Code =
      static_cast<SubstanceCode>(MostFrequentSecond(kb, first.code));
  s.Substrate2Name = kb.NameOfCode(s.Substrate2Code);
  Report("R: heaviest substrate with its most frequent partner",
         MedianMs(kRuns, [&] {
           TypeKeys(io, first.pairs / 11 + 1);
           RunToEnd([&] { ShowPairMethods(s); });
         }));

  Report("F: a phrase found in no description",
         MedianMs(kRuns, [&] { ListPhraseHits(s, "nie ma takiej frazy"); }));
  Report("F: a phrase found in every description",
         MedianMs(3, [&] { ListPhraseHits(s, "a"); }));
  Report("L: the order of all substances", MedianMs(kRuns, [&] {
           volatile size_t n = OccurrenceOrder(kb).size();
           (void)n;
         }));
  Report("L: the whole statistics, one key per line", MedianMs(3, [&] {
           TypeKeys(io, kb.MainCount);
           RunToEnd([&] { OccurrenceStatistics(s); });
         }));
  io.shows_pixels = true;
  Report("W: the plot in the framebuffer", MedianMs(kRuns, [&] {
           io.Type("x");
           RunToEnd([&] { ReactionTablePlot(s); });
         }));
  io.shows_pixels = false;
  Report("W: the text map", MedianMs(kRuns, [&] {
           io.Type("x");
           RunToEnd([&] { ReactionTablePlot(s); });
         }));
}

std::filesystem::path YeastFolder(int argc, char** argv) {
  if (argc > 1) return argv[1];
  const char* source = std::getenv("KOMPENDIUM_SOURCE_DIR");
  std::filesystem::path root = source ? source : KOMPENDIUM_SOURCE_DIR;
  return root / "data" / "examples" / "yeast";
}

}  // namespace
}  // namespace kompendium

int main(int argc, char** argv) {
  using namespace kompendium;
  {
    HeadlessConsole io;
    Session s(io);
    const double build_ms =
        MedianMs(1, [&] { limit_base::LoadGeneratedBase(s.kb, io); });
    std::printf("generated and loaded the largest base in %.1f ms\n", build_ms);
    BenchQueries("largest generated base", io, s);
  }
  const std::filesystem::path yeast = YeastFolder(argc, argv);
  HeadlessConsole io;
  Session s(io);
  try {
    const double load_ms = MedianMs(1, [&] { LoadBase(s.kb, io, yeast); });
    std::printf("loaded %s in %.1f ms\n", yeast.string().c_str(), load_ms);
  } catch (const ProgramEnd& end) {
    std::printf("the yeast base in %s could not be loaded (status %d)\n",
                yeast.string().c_str(), end.exit_status);
    return 1;
  }
  BenchQueries("yeast network", io, s);
  return 0;
}
