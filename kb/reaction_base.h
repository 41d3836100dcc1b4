// The reaction base file: records of five items (first substrate, product,
// second substrate, description, separator), each handed to InsertMethod.
#ifndef KOMPENDIUM_KB_REACTION_BASE_H_
#define KOMPENDIUM_KB_REACTION_BASE_H_

#include "kb/knowledge_base.h"
#include "platform/console.h"

namespace kompendium {

// Loads ReactionBaseFile (relative to kb.Folder, any case) record by record
// through InsertMethod, and sets ReactionBasePath to the file it read, where
// new methods are appended. Text after the last record (one item) is reported
// as an abnormal end and loading stops there; a bad separator, a missing or
// empty file and a record cut off in its middle end the program.
void LoadReactionBase(KnowledgeBase& kb, Console& io);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_REACTION_BASE_H_
