// The reaction base file: records of five items (first substrate, product,
// second substrate, description, separator), each handed to InsertMethod.
#ifndef KOMPENDIUM_KB_REACTION_BASE_H_
#define KOMPENDIUM_KB_REACTION_BASE_H_

#include "kb/knowledge_base.h"
#include "kb/load_reporter.h"

namespace kompendium {

// Loads ReactionBaseFile (relative to kb.Folder, any case) record by record
// through InsertMethod, and sets ReactionBasePath to the file it read, where
// new methods are appended. Every insertion is reported; one that cannot be
// made (IsFatal) stops the loading with a KbError. Text after the last record
// (one item) is reported as an abnormal end and loading stops there; a bad
// separator, a missing or empty file and a record cut off in its middle
// throw a KbError.
void LoadReactionBase(KnowledgeBase& kb, LoadReporter& reporter);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_REACTION_BASE_H_
