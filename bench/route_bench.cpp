// Timings of the route searches (keys C and T) on two bases: the yeast
// network in data/examples/yeast and a base generated at the format's limits
// (9999 main and 22767 auxiliary substances, 32767 methods, 20 methods a
// cell). Next to each figure stands the literal depth-first search, which
// tries every chain, run with a time cap; the ratio is literal / fast (a
// lower bound, marked ">", when the literal search hit the cap).
//
// Shortest route: pairs S1 -> P grouped by the length of their shortest
// route (1 to 7) and pairs without a route within 7 reactions whose product
// can be made at all. Timed are the whole search as key C prints it
// (header, pass lines, step lines, closing line) and, next to the literal
// search, the search alone.
// Enumeration: pairs with at least 334 chains within 9 levels; the fast
// figure is the listing of key T up to its 334th chain, keys typed at once.
//
// The ratio column is the literal search's total time over the fast
// search's total for the group, "ratio min" the smallest ratio of one pair.
//
// Usage: route_bench [yeast folder] [cap in seconds per literal run, 2]
//                    [pairs per group, 8]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/child_measure.h"
#include "kb/load_knowledge_base.h"
#include "platform/headless_console.h"
#include "platform/program_end.h"
#include "route/backward_search.h"
#include "route/chain_enumerator.h"
#include "route/literal_route_search.h"
#include "route/route_enumeration.h"
#include "route/shortest_route.h"
#include "tests/limit_base.h"
#include "ui/console_loading.h"

namespace kompendium {
namespace {

using bench::Clock;
using bench::MedianMs;
using bench::MsSince;

void LoadYeast(KnowledgeBase& kb, Console& io,
               const std::filesystem::path& dir) {
  kb.Folder = dir;
  LoadKnowledgeBase(kb, io);
}

struct Pair {
  int s1;
  int p;
};

// The substances from which P is made within 7 reactions (P itself not
// counted): what the literal search walks when no route exists.
int BackwardCone(const SparseReactionTable& table, int p) {
  std::vector<uint8_t> seen(static_cast<size_t>(table.max_main()) + 1, 0);
  std::vector<int> frontier{p};
  int count = 0;
  for (int level = 1; level <= 7 && !frontier.empty(); ++level) {
    std::vector<int> next;
    for (int x : frontier) {
      for (const SparseReactionTable::Entry& e : table.FirstSubstratesOf(x)) {
        if (e.index < 1 || seen[static_cast<size_t>(e.index)] ||
            !CellHasUsablePair(table, e.cell)) {
          continue;
        }
        seen[static_cast<size_t>(e.index)] = 1;
        ++count;
        next.push_back(e.index);
      }
    }
    frontier.swap(next);
  }
  return count;
}

// Groups of pairs: index 1..7 by the length of the shortest route, 8 for no
// route within 7 reactions, 9 for those of them whose product has a
// backward cone of at least `large_cone` substances.
constexpr int kNoRoute = 8;
constexpr int kNoRouteLargeCone = 9;

std::vector<std::vector<Pair>> SamplePairs(const KnowledgeBase& kb,
                                           size_t per_group, int large_cone) {
  std::vector<std::vector<Pair>> groups(10);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pick(1, kb.MainCount);
  for (int tries = 0; tries < 20000; ++tries) {
    const int s1 = pick(rng);
    const int p = pick(rng);
    if (p == s1) continue;
    const int d = std::min(
        BackwardSearch(kb.ReactionTable, s1, p, 7).DistanceTo(p), kNoRoute);
    if (d == kNoRoute) {
      const int cone = BackwardCone(kb.ReactionTable, p);
      if (cone == 0) continue;  // nothing makes P: trivial for any search
      if (cone >= large_cone && groups[kNoRouteLargeCone].size() < per_group) {
        groups[kNoRouteLargeCone].push_back({s1, p});
        continue;
      }
    }
    if (groups[static_cast<size_t>(d)].size() < per_group) {
      groups[static_cast<size_t>(d)].push_back({s1, p});
    }
  }
  return groups;
}

struct LiteralTime {
  double ms;
  bool capped;
};

LiteralTime LiteralShortest(const KnowledgeBase& kb, Pair pair, double cap_s) {
  LiteralRouteSearch literal(kb.ReactionTable, pair.s1);
  const Clock::time_point start = Clock::now();
  literal.deadline = start + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(cap_s));
  for (int level = 1; level <= 7; ++level) {
    if (literal.TraceRouteBack(pair.p, level) || literal.timed_out()) break;
  }
  return {MsSince(start), literal.timed_out()};
}

void Choose(Session& s, Pair pair) {
  s.Substrate1Code = static_cast<SubstanceCode>(pair.s1);
  s.Substrate1Name = s.kb.NameOfCode(pair.s1);
  s.ProductCode = static_cast<SubstanceCode>(pair.p);
  s.ProductName = s.kb.NameOfCode(pair.p);
}

std::string Ratio(double literal_ms, bool capped, double fast_ms) {
  char text[64];
  std::snprintf(text, sizeof text, "%s%.0f", capped ? ">" : "",
                literal_ms / std::max(fast_ms, 1e-6));
  return text;
}

std::string Ms(double ms, bool capped) {
  char text[64];
  std::snprintf(text, sizeof text, "%s%.3f", capped ? ">=" : "", ms);
  return text;
}

const char* GroupName(int group) {
  static const char* const kNames[] = {"",  "1", "2", "3",    "4",
                                       "5", "6", "7", "none", "none, cone"};
  return kNames[group];
}

void ShortestRouteFigures(Session& s, HeadlessConsole& io, double cap_s,
                          size_t per_group) {
  constexpr int kLargeCone = 100;
  std::printf(
      "  shortest route (key C), ms per query; literal capped at %.1f s;\n"
      "  \"none, cone\": no route, product made from >= %d substances within "
      "7\n"
      "  \"screen\": the whole search as key C prints it; \"search\": the "
      "search alone,\n"
      "  as the literal one is timed\n"
      "  %-11s %5s %9s %9s %9s %11s %11s %9s %9s\n",
      cap_s, kLargeCone, "route", "pairs", "scr max", "srch med", "srch max",
      "lit med", "lit max", "ratio", "ratio min");
  const std::vector<std::vector<Pair>> groups =
      SamplePairs(s.kb, per_group, kLargeCone);
  for (int group = 1; group <= kNoRouteLargeCone; ++group) {
    const std::vector<Pair>& pairs = groups[static_cast<size_t>(group)];
    if (pairs.empty()) {
      std::printf("  %-11s %5d\n", GroupName(group), 0);
      continue;
    }
    std::vector<double> screen;
    std::vector<double> fast;
    std::vector<LiteralTime> literal;
    double fast_sum = 0;
    double literal_sum = 0;
    bool any_capped = false;
    double ratio_min = 1e300;
    bool ratio_min_capped = false;
    for (const Pair& pair : pairs) {
      Choose(s, pair);
      const double screen_ms = MedianMs(9, [&] {
        io.screen().Clear();
        s.ListLineCounter = 0;
        ShowShortestRoute(s);
      });
      const double fast_ms = MedianMs(9, [&] {
        BackwardSearch search(s.kb.ReactionTable, pair.s1, pair.p, 7);
        for (int level = 1; level <= 7; ++level) {
          if (search.FirstChain(level)) break;
        }
      });
      const LiteralTime lit = LiteralShortest(s.kb, pair, cap_s);
      screen.push_back(screen_ms);
      fast.push_back(fast_ms);
      literal.push_back(lit);
      fast_sum += fast_ms;
      literal_sum += lit.ms;
      any_capped |= lit.capped;
      if (lit.ms / fast_ms < ratio_min) {
        ratio_min = lit.ms / fast_ms;
        ratio_min_capped = lit.capped;
      }
    }
    std::sort(screen.begin(), screen.end());
    std::sort(fast.begin(), fast.end());
    std::sort(
        literal.begin(), literal.end(),
        [](const LiteralTime& a, const LiteralTime& b) { return a.ms < b.ms; });
    const LiteralTime& lit_med = literal[literal.size() / 2];
    char ratio_min_text[32];
    std::snprintf(ratio_min_text, sizeof ratio_min_text, "%s%.0f",
                  ratio_min_capped ? ">" : "", ratio_min);
    std::printf(
        "  %-11s %5zu %9.4f %9.4f %9.4f %11s %11s %9s %9s\n", GroupName(group),
        pairs.size(), screen.back(), fast[fast.size() / 2], fast.back(),
        Ms(lit_med.ms, lit_med.capped).c_str(),
        Ms(literal.back().ms, literal.back().capped).c_str(),
        Ratio(literal_sum, any_capped, fast_sum).c_str(), ratio_min_text);
  }
}

// Pairs whose enumeration reaches the 334th chain within 9 levels.
std::vector<Pair> RichPairs(const KnowledgeBase& kb, size_t wanted) {
  std::vector<Pair> pairs;
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> pick(1, kb.MainCount);
  for (int tries = 0; tries < 3000 && pairs.size() < wanted; ++tries) {
    const Pair pair{pick(rng), pick(rng)};
    ChainEnumerator chains(kb.ReactionTable, pair.s1, pair.p, 9);
    int count = 0;
    for (int level = 1; level <= 9 && count < 334; ++level) {
      while (count < 334 && chains.Next(level)) ++count;
    }
    if (count >= 334) pairs.push_back(pair);
  }
  return pairs;
}

LiteralTime LiteralEnumeration(const KnowledgeBase& kb, Pair pair,
                               double cap_s) {
  LiteralRouteSearch literal(kb.ReactionTable, pair.s1);
  const Clock::time_point start = Clock::now();
  literal.deadline = start + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(cap_s));
  std::vector<RouteChain> shown;
  for (int level = 1; level <= 9 && shown.size() < 334; ++level) {
    while (shown.size() < 334 && literal.TraceNextRoute(pair.p, level, shown)) {
      shown.push_back(literal.steps());
    }
    if (literal.timed_out()) break;
  }
  return {MsSince(start), literal.timed_out()};
}

void EnumerationFigures(Session& s, HeadlessConsole& io, double cap_s) {
  std::printf(
      "  enumeration up to the 334th chain (key T), ms per run; \"screen\": "
      "the listing\n"
      "  as key T prints it, \"search\": the 334 searches alone\n"
      "  %-12s %10s %10s %12s %10s\n",
      "pair", "screen", "search", "literal", "ratio");
  for (const Pair& pair : RichPairs(s.kb, 4)) {
    Choose(s, pair);
    const double fast_ms = MedianMs(5, [&] {
      io.screen().Clear();
      // One key per chain, per level without chains, and for the limit.
      for (int i = 0; i < 334 + 9 + 1; ++i) io.Type("x");
      ListRoutes(s);
      while (io.keys_left() > 0) {
        io.AwaitInput(-1);
        io.PollKey();
      }
    });
    const double search_ms = MedianMs(5, [&] {
      ChainEnumerator chains(s.kb.ReactionTable, pair.s1, pair.p, 9);
      int count = 0;
      for (int level = 1; level <= 9 && count < 334; ++level) {
        while (count < 334 && chains.Next(level)) ++count;
      }
    });
    const LiteralTime lit = LiteralEnumeration(s.kb, pair, cap_s);
    char lit_text[32];
    std::snprintf(lit_text, sizeof lit_text, "%s%.1f", lit.capped ? ">=" : "",
                  lit.ms);
    std::printf("  %5d->%-5d %10.3f %10.3f %12s %10s\n", pair.s1, pair.p,
                fast_ms, search_ms, lit_text,
                Ratio(lit.ms, lit.capped, search_ms).c_str());
  }
}

void Report(const char* title, Session& s, HeadlessConsole& io, double cap_s,
            size_t per_group) {
  size_t pairs = 0;
  s.kb.ReactionTable.ForEachCell([&](int, int, int32_t cell) {
    pairs += static_cast<size_t>(s.kb.ReactionTable.FilledPairCount(cell));
  });
  std::printf("%s: %d main substances, %zu cells, %zu pairs\n", title,
              s.kb.MainCount, s.kb.ReactionTable.cell_count(), pairs);
  ShortestRouteFigures(s, io, cap_s, per_group);
  EnumerationFigures(s, io, cap_s);
  std::printf("\n");
}

std::filesystem::path YeastFolder(int argc, char** argv) {
  if (argc > 1) return argv[1];
  const char* source = std::getenv("KOMPENDIUM_SOURCE_DIR");
  const std::filesystem::path root = source ? source : KOMPENDIUM_SOURCE_DIR;
  return root / "data" / "examples" / "yeast";
}

}  // namespace
}  // namespace kompendium

int main(int argc, char** argv) {
  using namespace kompendium;
  const double cap_s = argc > 2 ? std::atof(argv[2]) : 2.0;
  const size_t per_group =
      argc > 3 ? static_cast<size_t>(std::max(1, std::atoi(argv[3]))) : 8;
  try {
    {
      HeadlessConsole io;
      Session s(io);
      LoadYeast(s.kb, io, YeastFolder(argc, argv));
      Report("yeast network", s, io, cap_s, per_group);
    }
    {
      HeadlessConsole io;
      Session s(io);
      limit_base::LoadGeneratedBase(s.kb, io);
      Report("generated base at the format's limits", s, io, cap_s, per_group);
    }
  } catch (const ProgramEnd& end) {
    for (const std::string& line : end.message_lines) {
      std::fprintf(stderr, "%s\n", line.c_str());
    }
    return end.exit_status == 0 ? 1 : end.exit_status;
  }
  return 0;
}
