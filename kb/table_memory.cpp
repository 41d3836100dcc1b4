#include "kb/table_memory.h"

#include <string>

#include "kb/configuration.h"
#include "kb/description_table.h"
#include "kb/kb_error.h"
#include "kb/name_table.h"
#include "kb/parallel_parts.h"
#include "kb/reaction_table.h"

namespace kompendium {

namespace {

constexpr int64_t kMegabyte = 1024 * 1024;

// Whole megabytes: a need rounded up, so that it is never shown as 0, and
// the memory free rounded down, so that a need just above it is never shown
// as no more than it.
std::string MegabytesUp(int64_t bytes) {
  return std::to_string((bytes + kMegabyte - 1) / kMegabyte) + " MB";
}
std::string MegabytesDown(int64_t bytes) {
  return std::to_string(bytes / kMegabyte) + " MB";
}

}  // namespace

int64_t BytesPerMainSubstance() {
  // Its name, its selection mark, its two counters, its row and column of
  // the reaction table, where its row begins among the cells made at once,
  // the count of the batch's sort by cell and the two distances of the
  // route search.
  return static_cast<int64_t>(
      NameTable::kBytesPerEntry + sizeof(int32_t) + 2 * sizeof(int32_t) +
      2 * sizeof(std::vector<SparseReactionTable::Entry>) +
      2 * sizeof(uint32_t) + 2 * sizeof(uint32_t));
}

int64_t BytesPerAuxSubstance() {
  return static_cast<int64_t>(NameTable::kBytesPerEntry + sizeof(int32_t));
}

int64_t BytesPerDescription() {
  // Its entry (where its text lies) and the pair that refers to it.
  return static_cast<int64_t>(DescriptionTable::kBytesPerEntry +
                              SparseReactionTable::kBytesPerPair);
}

int64_t TableBytesAtLeast(const KnowledgeBase& kb) {
  return (int64_t{kb.MaxMain} + 1) * BytesPerMainSubstance() +
         (int64_t{kb.MaxAux} + 1) * BytesPerAuxSubstance() +
         (int64_t{kb.MaxDescriptions} + 1) * BytesPerDescription();
}

LargestTable LargestTableOf(const KnowledgeBase& kb) {
  const LargestTable items[] = {
      {2, "liczba surowcow_glownych/produktow", kb.MaxMain,
       (int64_t{kb.MaxMain} + 1) * BytesPerMainSubstance()},
      {4, "liczba surowcow_pomocniczych", kb.MaxAux,
       (int64_t{kb.MaxAux} + 1) * BytesPerAuxSubstance()},
      {6, "liczba opisow reakcji", kb.MaxDescriptions,
       (int64_t{kb.MaxDescriptions} + 1) * BytesPerDescription()},
  };
  const LargestTable* largest = &items[0];
  for (const LargestTable& item : items) {
    if (item.bytes > largest->bytes) largest = &item;
  }
  return *largest;
}

void CheckTablesFit(const KnowledgeBase& kb, int64_t available_bytes) {
  if (available_bytes < 0) return;
  const int64_t need = TableBytesAtLeast(kb);
  if (need <= available_bytes) return;
  const LargestTable largest = LargestTableOf(kb);
  std::string total = "Za malo pamieci na tablice bazy wiedzy: potrzeba co ";
  total.append("najmniej ").append(MegabytesUp(need));
  total.append(", wolne ").append(MegabytesDown(available_bytes)).append(".");
  std::string item = "Plik *";
  item.append(kConfigurationFile).append("*, pozycja ");
  item.append(std::to_string(largest.position)).append(" (");
  item.append(largest.what).append("):");
  std::string value = "*";
  value.append(std::to_string(largest.value)).append("* wymaga ");
  value.append(MegabytesUp(largest.bytes)).append(".");
  FailWith({std::move(total), std::move(item), std::move(value)});
}

MemoryFigures RoomForTables() {
  return MeasureFreeMemory(PartThreadsAddressSpaceToCome());
}

}  // namespace kompendium
