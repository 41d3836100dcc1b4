/*
 * Ranks the main substances by how often they occur and prints the ranking one line at a time.
 * OccurrenceOrder yields indices, which the listing uses to look up the name and both counts
 * again. The wait after a line overwrites MenuKey.
 */
#include "ops/occurrence_statistics.h"

#include <algorithm>
#include <numeric>

#include "platform/unicode_text.h"
#include "ui/key_waits.h"

namespace kompendium {

namespace {

long Count(const std::vector<int32_t>& counts, int i) {
  // An index beyond the table counts as 0; a negative one turns into a huge size_t and gives 0
  // too.
  return static_cast<size_t>(i) < counts.size() ? counts[i] : 0;
}

long Total(const KnowledgeBase& kb, int i) {
  return Count(kb.SubstrateCounts, i) + Count(kb.ProductCounts, i);
}

}  // namespace

std::vector<int32_t> OccurrenceOrder(const KnowledgeBase& kb) {
  // Substances are numbered from 1, so the highest usable index is one below the size of
  // MainNames.
  const int n = std::clamp<int>(kb.MainCount, 0,
                                static_cast<int>(kb.MainNames.size()) - 1);
  std::vector<int32_t> order(static_cast<size_t>(std::max(0, n)));
  std::iota(order.begin(), order.end(), int32_t{1});
  std::vector<long> totals(order.size() + 1, 0);
  for (int i = 1; i <= n; ++i) totals[i] = Total(kb, i);
  // Stability keeps equal totals in index order: totals 3, 250, 3, 0, 7 give 2, 5, 1, 3, 4.
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return totals[a] > totals[b]; });
  return order;
}

void OccurrenceStatistics(Session& s) {
  TextScreen& screen = s.io.screen();
  const KnowledgeBase& kb = s.kb;
  screen.Clear();
  screen.PrintLine(
      "Procedura podaje, ile razy dany surowiec wystepuje w bazie.");
  screen.PrintLine(
      " Nazwa (sur1/prod)      Suma wystapien     SUBSTRAT:     PRODUKT:");
  for (int32_t i : OccurrenceOrder(kb)) {
    const std::string_view name = kb.MainNames[static_cast<size_t>(i)];
    screen.Print(CharCount(name) < 20 ? PadTo(name, 20) : std::string(name));
    screen.NextZone();
    screen.PrintNumber(Total(kb, i));
    screen.NextZone();
    screen.PrintNumber(Count(kb.SubstrateCounts, i));
    screen.NextZone();
    screen.PrintNumber(Count(kb.ProductCounts, i));
    screen.NewLine();
    WaitKeyOrQuit(s.io, s.MenuKey);
  }
  screen.NewLine();
  screen.NewLine();
}

}  // namespace kompendium
