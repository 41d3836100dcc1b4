// The occurrence statistics (key L): how often every loaded main substance
// occurs as first substrate and as product, the most frequent first.
#ifndef KOMPENDIUM_OPS_OCCURRENCE_STATISTICS_H_
#define KOMPENDIUM_OPS_OCCURRENCE_STATISTICS_H_

#include <cstdint>
#include <vector>

#include "ui/session.h"

namespace kompendium {

// The main substances 1..MainCount, each once, by descending total
// (SubstrateCounts + ProductCounts), equal totals in index order.
std::vector<int32_t> OccurrenceOrder(const KnowledgeBase& kb);

// The menu operation: two heading rows, then one line per substance in
// OccurrenceOrder (the name filled with blanks to 20 characters, a longer
// one in full; the total, the substrate count and the product count in the
// next print zones) and after each line a key wait into MenuKey (ESC ends
// the program); two empty lines at the end. The key of the last wait stays
// in MenuKey for the later tests of the menu pass.
void OccurrenceStatistics(Session& s);

}  // namespace kompendium

#endif  // KOMPENDIUM_OPS_OCCURRENCE_STATISTICS_H_
