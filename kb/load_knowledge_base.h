// The whole loading sequence of start-up without the screen lines between
// its steps: configuration, tables, substance lists, reaction base and the
// reverse augmentation. Any front end loads a base from a folder with it;
// start-up itself runs the steps one by one between its screens.
#ifndef KOMPENDIUM_KB_LOAD_KNOWLEDGE_BASE_H_
#define KOMPENDIUM_KB_LOAD_KNOWLEDGE_BASE_H_

#include <cstdint>

#include "kb/knowledge_base.h"
#include "kb/load_reporter.h"

namespace kompendium {

// Loads the base whose CONFIG.SYN stands in kb.Folder, telling `reporter`
// what the loaders report. A base that cannot be loaded throws a KbError
// with the message; so does a configuration whose tables need more than
// `available_bytes` (table_memory.h; below 0: not checked), before any
// table is created.
void LoadKnowledgeBase(KnowledgeBase& kb, LoadReporter& reporter,
                       int64_t available_bytes = -1);
// The same, reporting nothing.
void LoadKnowledgeBase(KnowledgeBase& kb);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_LOAD_KNOWLEDGE_BASE_H_
