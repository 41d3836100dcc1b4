// Find by typing in the list chooser over 30,000 names: the folding of the
// whole list (done once, at the first key of a find), one search for a
// typed text (a plain scan of the folded names), and a whole find in the
// chooser on the headless console (Tab, eight letters, Enter, ESC: the
// folding, nine searches and the redraws). The floor is a scan of the same
// names for one byte, measured in the same run; the search should stay
// within a small factor of it.
//
// Usage: find_bench [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/headless_console.h"
#include "platform/key_text.h"
#include "platform/name_finder.h"
#include "platform/search_fold.h"
#include "ui/list_chooser.h"

namespace kompendium {
namespace {

constexpr int kNames = 30000;

// Entry 0 empty, then names built from parts of chemical names, a third of
// them in UTF-8 with Polish or Greek letters; the searched text is held by
// the last entries only, so every search walks the whole list.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    const std::vector<std::string> heads = {
        "kwas ",  "chlorek ", "bromek ",       "siarczan ", "octan ",
        "ester ", "tlenek ",  "wodorotlenek ", "azotan ",   "żółcień "};
    const std::vector<std::string> cores = {
        "metylo", "etylo",      "propylo", "butylo", "fenylo",  "benzylo",
        "α-keto", "β-hydroksy", "cyklo",   "izo",    "γ-amino", "dwu"};
    const std::vector<std::string> tails = {
        "benzoesowy", "octowy", "ftalowy", "glutarowy", "żelaza", "miedzi",
        "sodu",       "potasu", "wapnia",  "glinu",     "cynku",  "ołowiu"};
    std::mt19937 rng(16);
    std::vector<std::string> out = {""};
    while (static_cast<int>(out.size()) <= kNames - 2) {
      out.push_back(heads[rng() % heads.size()] + cores[rng() % cores.size()] +
                    cores[rng() % cores.size()] + tails[rng() % tails.size()] +
                    " " + std::to_string(out.size()));
    }
    out.push_back("aldehyd salicylowy");
    out.push_back("kwas Salicylowy");
    return out;
  }();
  return names;
}

std::vector<std::string_view> Views(const std::vector<std::string>& names) {
  return {names.begin(), names.end()};
}

const std::vector<std::string>& Folded() {
  static const std::vector<std::string> folded = [] {
    std::vector<std::string> out;
    for (const std::string& name : Names()) out.push_back(SearchFold(name));
    return out;
  }();
  return folded;
}

void BM_ScanFloor(benchmark::State& state) {
  const std::vector<std::string>& folded = Folded();
  for (auto _ : state) {
    int found = 0;
    for (const std::string& name : folded) found += name.find('#') != name.npos;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_ScanFloor)->Unit(benchmark::kMicrosecond);

void BM_SearchOneText(benchmark::State& state) {
  const std::vector<std::string>& folded = Folded();
  const std::string text = SearchFold("SALICYL");
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindNextMatch(folded, 1, kNames, text, 1));
  }
}
BENCHMARK(BM_SearchOneText)->Unit(benchmark::kMicrosecond);

void BM_FoldAllNames(benchmark::State& state) {
  const std::vector<std::string_view> names = Views(Names());
  for (auto _ : state) {
    NameFinder finder(names, 1, kNames);
    benchmark::DoNotOptimize(finder.NextMatch("żółć", 1));
  }
}
BENCHMARK(BM_FoldAllNames)->Unit(benchmark::kMillisecond);

void BM_ChooserFind(benchmark::State& state) {
  const std::vector<std::string_view> names = Views(Names());
  std::vector<int32_t> marks(names.size(), 0);
  for (auto _ : state) {
    HeadlessConsole io;
    io.Type(kKeyTab);
    for (char c : std::string("salicylo")) io.Type(std::string(1, c));
    for (const std::string& key : {kKeyEnter, kKeyEsc, kKeyEsc}) io.Type(key);
    ChooseFromList(io, names, kNames, 21, 35, 1, 2, marks);
  }
}
BENCHMARK(BM_ChooserFind)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kompendium

BENCHMARK_MAIN();
