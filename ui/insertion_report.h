// What an insertion did, said on the console: the reports of missing names,
// of a method already present and of a full cell with the cell dump and its
// key wait, the fatal messages, and the look for a waiting ESC that comes
// after the name checks.
#ifndef KOMPENDIUM_UI_INSERTION_REPORT_H_
#define KOMPENDIUM_UI_INSERTION_REPORT_H_

#include <limits>
#include <string>

#include "kb/insert_method.h"
#include "platform/console.h"

namespace kompendium {

// The look for ESC between insertions: often enough that ESC typed during
// loading ends the program at once, rarely enough that the keyboard does not
// slow the loading down. One per run, so the interval holds across loading
// and new-method entry.
class EscPoll {
 public:
  // Ends the program when ESC is waiting; any other waiting key is swallowed.
  // Looks at the keyboard only when the interval has passed since the last
  // look (the first call always looks).
  void Poll(Console& io);

 private:
  double next_s_ = -std::numeric_limits<double>::infinity();
};

// What a full cell does: while loading it ends the program after the cell
// dump; during new-method entry the caller goes on after the dump.
enum class FullCell { kEndProgram, kReturn };

// Says what `result` means: missing names are reported and the caller goes
// on; a method already present is reported with a beep and the cell dump
// unless QuietDuplicates; a full cell is reported with the dump, then ends
// the program or returns (`on_full`); the other fatal outcomes end the
// program with their message. Looks for ESC first once the names were found.
void ReportInsertion(Console& io, EscPoll& poll, const KnowledgeBase& kb,
                     const InsertResult& result, const MethodText& method,
                     FullCell on_full = FullCell::kEndProgram);

// The diagnostic printout of cell (s1, p), then a key wait (ESC ends the
// program).
void DumpCell(const KnowledgeBase& kb, Console& io, const SubstanceCode& s1,
              const SubstanceCode& s2, const SubstanceCode& p,
              std::string_view d);

}  // namespace kompendium

#endif  // KOMPENDIUM_UI_INSERTION_REPORT_H_
