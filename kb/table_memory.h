// What the tables of a configuration take at least, known before any table
// exists: the tables sized by MaxMain and MaxAux, one entry of Descriptions
// for every allowed description and the one pair of the reaction table each
// such method fills. The texts and the cells of the data come on top, so a
// configuration whose estimate exceeds the free memory cannot be loaded.
#ifndef KOMPENDIUM_KB_TABLE_MEMORY_H_
#define KOMPENDIUM_KB_TABLE_MEMORY_H_

#include <cstdint>

#include "kb/knowledge_base.h"
#include "platform/memory_info.h"

namespace kompendium {

// Bytes of every main substance, auxiliary substance and description.
int64_t BytesPerMainSubstance();
int64_t BytesPerAuxSubstance();
int64_t BytesPerDescription();

// The least the tables of kb's limits take, in bytes.
int64_t TableBytesAtLeast(const KnowledgeBase& kb);

// Throws a KbError when TableBytesAtLeast(kb) exceeds `available_bytes`,
// naming the configuration item whose tables take the most and what that
// item alone takes. An `available_bytes` below 0 (not known) checks
// nothing; 0 (none left) refuses every configuration.
void CheckTablesFit(const KnowledgeBase& kb, int64_t available_bytes);

// The memory free for the tables, to check them against: the free memory
// (platform/memory_info.h) less the address space the loading's threads
// take once they start (PartThreadsAddressSpaceToCome).
MemoryFigures RoomForTables();

// The configured value whose tables take the most: its position in
// CONFIG.SYN, what it counts, the value and what its tables take.
struct LargestTable {
  int position;
  const char* what;
  int64_t value;
  int64_t bytes;
};
LargestTable LargestTableOf(const KnowledgeBase& kb);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_TABLE_MEMORY_H_
