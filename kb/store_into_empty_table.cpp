#include "kb/store_into_empty_table.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "kb/cell_order.h"
#include "kb/parallel_parts.h"
#include "kb/part_array.h"

namespace kompendium {

namespace {

// How many items ahead the cell-ordered walk fetches.
constexpr size_t kLookAhead = 8;

using CellRun = SparseReactionTable::CellRun;

// Whether any part said no.
bool AnyRefused(const std::vector<uint8_t>& refused) {
  return std::find(refused.begin(), refused.end(), 1) != refused.end();
}

}  // namespace

bool StoreIntoEmptyTable(KnowledgeBase& kb, std::span<const BatchItem> items,
                         size_t items_per_part) {
  SparseReactionTable& table = kb.ReactionTable;
  const size_t n = items.size();
  if (table.cell_count() != 0 || kb.DescriptionToUse != -1) return false;
  if (n == 0) return true;
  // Item i gets description number first_number + i, up to the last that
  // fits.
  const int64_t last_number = std::min<int64_t>(
      kb.MaxDescriptions, static_cast<int64_t>(kb.Descriptions.size()) - 1);
  if (kb.DescriptionCount + static_cast<int64_t>(n) > last_number) {
    return false;
  }
  const int32_t first_number = kb.DescriptionCount + 1;
  const size_t parts = PartCount(n, items_per_part);
  std::vector<uint8_t> refused(parts, 0);
  RunPartsOver(n, parts, [&](size_t i, size_t part) {
    const BatchItem& item = items[i];
    if (item.description != -1 ||
        !ValidMethodCodes(kb, item.s1, item.p, item.s2)) {
      refused[part] = 1;
    }
  });
  if (AnyRefused(refused)) return false;

  const UnclearedVector<CellOrdered> order = CellOrder(
      n, table.max_main(), [&](uint32_t i) { return items[i].s1; },
      [&](uint32_t i) { return items[i].p; });
  // The pairs in cell order, one an item (as the table's slots), and the
  // cells of each part of whole cells; an item that one by one would be
  // found present (an earlier item of its cell with its second substrate
  // and text) or find its cell full refuses the lot.
  const std::vector<size_t> bounds = CellPartBounds(order, parts);
  const auto pair_count = static_cast<size_t>(table.pair_count());
  UnclearedVector<int32_t> slots(2 * n);
  std::vector<std::vector<CellRun>> part_cells(parts);
  RunParts(parts, [&](size_t part) {
    std::vector<CellRun>& cells = part_cells[part];
    const size_t end = bounds[part + 1];
    for (size_t k = bounds[part]; k < end;) {
      const CellOrdered head = order[k];
      size_t cell_end = k + 1;
      while (cell_end < end && order[cell_end].s1 == head.s1 &&
             order[cell_end].p == head.p) {
        ++cell_end;
      }
      if (cell_end - k > pair_count) {
        refused[part] = 1;
        return;
      }
      for (size_t j = k; j < cell_end; ++j) {
        // Read in cell order, out of their own order: fetch ahead.
        if (j + kLookAhead < end) {
          __builtin_prefetch(&items[order[j + kLookAhead].item]);
        }
        const BatchItem& item = items[order[j].item];
        for (size_t e = k; e < j; ++e) {
          if (slots[2 * e] == item.s2 &&
              items[order[e].item].text == item.text) {
            refused[part] = 1;
            return;
          }
        }
        SparseReactionTable::PutPair(
            slots, j,
            {item.s2, first_number + static_cast<int32_t>(order[j].item)});
      }
      cells.push_back({head.s1, head.p, static_cast<uint32_t>(cell_end - k)});
      k = cell_end;
    }
  });
  if (AnyRefused(refused)) return false;

  // Every item goes in. The texts: in parts at once when they all lie in
  // the adopted text (storing one writes its own entry only), else in
  // order into the table's own buffer, made large enough first.
  const TextsOutside outside = TextsOutsideAdopted(
      kb, n, parts, [&](size_t i) { return &items[i].text; });
  auto cell_pairs = [](const CellRun& c) { return c.pairs; };
  if (outside.count == 0) {
    RunPartsOver(n, parts, [&](size_t i, size_t) {
      kb.Descriptions.Set(static_cast<size_t>(first_number) + i, items[i].text);
    });
    RunParts(parts, [&](size_t part) {
      AddStoredCounts(kb, std::span<const CellRun>(part_cells[part]),
                      cell_pairs, AddAtomically);
    });
  } else {
    kb.Descriptions.Reserve(outside.bytes);
    for (size_t i = 0; i < n; ++i) {
      kb.Descriptions.Set(static_cast<size_t>(first_number) + i, items[i].text);
    }
    for (const std::vector<CellRun>& cells : part_cells) {
      AddStoredCounts(kb, std::span<const CellRun>(cells), cell_pairs,
                      AddInPlace);
    }
  }
  kb.DescriptionCount += static_cast<int32_t>(n);

  table.Assign(JoinedInParts(part_cells), std::move(slots));
  return true;
}

}  // namespace kompendium
