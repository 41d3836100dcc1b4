#include "kb/load_knowledge_base.h"

#include "kb/configuration.h"
#include "kb/reaction_base.h"
#include "kb/reverse_augmentation.h"
#include "kb/substance_lists.h"

namespace kompendium {

void LoadKnowledgeBase(KnowledgeBase& kb, Console& io) {
  ReadConfiguration(kb, io);
  kb.CreateTables();
  LoadSubstanceLists(kb, io);
  kb.QuietDuplicates = 0;
  kb.DescriptionToUse = -1;
  LoadReactionBase(kb, io);
  kb.BaseMethodCount = kb.DescriptionCount;
  ReverseAugmentation(kb, io);
}

}  // namespace kompendium
