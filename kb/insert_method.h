// The one way a method enters the reaction table.
#ifndef KOMPENDIUM_KB_INSERT_METHOD_H_
#define KOMPENDIUM_KB_INSERT_METHOD_H_

#include <string>

#include "kb/knowledge_base.h"
#include "platform/console.h"

namespace kompendium {

enum class InsertOutcome {
  kStored,          // the method took the first empty pair of its cell
  kAlreadyPresent,  // the same second substrate and description text are there
  kNameMissing,     // a name is not among the loaded names (reported)
  kCellFull,        // every pair of the cell is taken (reported, then the dump)
};

// What a full cell does: while loading it ends the program after the cell
// dump; during new-method entry the caller goes on after the dump.
enum class FullCell { kEndProgram, kReturn };

// Inserts the method "s1 + s2 -> p" described by `d` with every check and
// report: missing names, a method already present (reported unless
// QuietDuplicates), a full cell, the description number (DescriptionToUse).
// Polls the keyboard for ESC, which ends the program.
InsertOutcome InsertMethod(KnowledgeBase& kb, Console& io,
                           const std::string& s1, const std::string& p,
                           const std::string& s2, const std::string& d,
                           FullCell on_full = FullCell::kEndProgram);

// The diagnostic printout of cell (s1, p), then a key wait (ESC ends the
// program).
void DumpCell(const KnowledgeBase& kb, Console& io, const SubstanceCode& s1,
              const SubstanceCode& s2, const SubstanceCode& p,
              const std::string& d);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_INSERT_METHOD_H_
