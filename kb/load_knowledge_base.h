// The whole loading sequence of start-up without its screen lines between
// the steps: configuration, tables, substance lists, reaction base and the
// reverse augmentation. For tools, benchmarks and tests that need a loaded
// base from a folder; start-up itself runs the steps one by one.
#ifndef KOMPENDIUM_KB_LOAD_KNOWLEDGE_BASE_H_
#define KOMPENDIUM_KB_LOAD_KNOWLEDGE_BASE_H_

#include "kb/knowledge_base.h"
#include "platform/console.h"

namespace kompendium {

// Loads the base whose CONFIG.SYN stands in kb.Folder. Reports and fatal
// messages are those of the loaders.
void LoadKnowledgeBase(KnowledgeBase& kb, Console& io);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_LOAD_KNOWLEDGE_BASE_H_
