// The substance list file: the main names up to "koniecsurowcowglownych",
// then the auxiliary names up to "koniecpomocniczych". Their order gives the
// codes: the n-th main name is code n, the k-th auxiliary name 10000 + k.
#ifndef KOMPENDIUM_KB_SUBSTANCE_LISTS_H_
#define KOMPENDIUM_KB_SUBSTANCE_LISTS_H_

#include "kb/knowledge_base.h"
#include "platform/console.h"

namespace kompendium {

inline constexpr const char kMainListEnd[] = "koniecsurowcowglownych";
inline constexpr const char kAuxListEnd[] = "koniecpomocniczych";

// Reads SubstanceListFile (relative to kb.Folder, any case) into MainNames
// and AuxNames, sets MainCount and AuxCount, fills the name indexes, and
// prints the two count lines. A missing file, a list longer than its table
// and a missing end mark end the program with a message. The string tables
// must exist.
void LoadSubstanceLists(KnowledgeBase& kb, Console& io);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_SUBSTANCE_LISTS_H_
