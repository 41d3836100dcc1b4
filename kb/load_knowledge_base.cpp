/*
 * Loads a base in a fixed order, since the configuration sizes the tables and the reaction records
 * refer to substances the lists have named.
 */
#include "kb/load_knowledge_base.h"

#include "kb/array_blocks.h"
#include "kb/configuration.h"
#include "kb/parallel_parts.h"
#include "kb/reaction_base.h"
#include "kb/reverse_augmentation.h"
#include "kb/substance_lists.h"
#include "kb/table_memory.h"

namespace kompendium {

void LoadKnowledgeBase(KnowledgeBase& kb, LoadReporter& reporter,
                       int64_t available_bytes) {
  StartPartThreads();
  const KeptArrayBlocks kept;
  ReadConfiguration(kb);
  CheckTablesFit(kb, available_bytes);
  kb.CreateTables();
  LoadSubstanceLists(kb, reporter);
  kb.QuietDuplicates = false;
  kb.DescriptionToUse = -1;
  LoadReactionBase(kb, reporter);
  // Taken before the reverse augmentation, so the methods it inserts stay out of this count.
  kb.BaseMethodCount = kb.DescriptionCount;
  ReverseAugmentation(kb, reporter);
}

void LoadKnowledgeBase(KnowledgeBase& kb) {
  LoadReporter quiet;
  LoadKnowledgeBase(kb, quiet);
}

}  // namespace kompendium
