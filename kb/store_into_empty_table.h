// The common case of loading a reaction base, stored in one pass: a table
// without a cell, and records that all go in. Then inserting them one by
// one would store every item with the next description number, in its
// cell's next pair, so the table can be written at once from the items in
// cell order, without working out each item's outcome (InsertionBatch).
#ifndef KOMPENDIUM_KB_STORE_INTO_EMPTY_TABLE_H_
#define KOMPENDIUM_KB_STORE_INTO_EMPTY_TABLE_H_

#include <span>

#include "kb/insertion_batch.h"
#include "kb/knowledge_base.h"

namespace kompendium {

// Stores `items` in order, as inserting them one by one (or an
// InsertionBatch applied) would leave `kb`, and returns true, when `kb`'s
// table has no cell, DescriptionToUse is -1, and every item is stored: each
// has a new description (-1) and valid codes, no two items of one cell have
// the same second substrate and text (the second would be found present),
// no cell gets more items than its pairs, and every new description number
// fits. Otherwise returns false and changes nothing.
bool StoreIntoEmptyTable(KnowledgeBase& kb, std::span<const BatchItem> items,
                         size_t items_per_part = InsertionBatch::kItemsPerPart);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_STORE_INTO_EMPTY_TABLE_H_
