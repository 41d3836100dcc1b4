// Taking into the tables the methods other programs appended to the reaction
// base since this program read it, before the entry of a new method decides
// under the base's lock, so that their duplicates and the true fill of a
// cell count.
#ifndef KOMPENDIUM_KB_APPEND_DECISION_H_
#define KOMPENDIUM_KB_APPEND_DECISION_H_

#include "kb/append_record.h"
#include "kb/knowledge_base.h"

namespace kompendium {

// Stores a method another program appended, as the entry would have stored
// it (with its exchanged form when the second substrate is a main
// substance). What cannot be stored (already present, a name not loaded, a
// full cell, no room for its description) is left out without a word: the
// other program has reported it, and the next start loads the file anew.
void TakeOtherProgramsMethod(KnowledgeBase& kb, const MethodRecord& record);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_APPEND_DECISION_H_
