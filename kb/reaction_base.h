// The reaction base file: records of five items (first substrate, product,
// second substrate, description, separator), each inserted as InsertMethod
// would insert it.
#ifndef KOMPENDIUM_KB_REACTION_BASE_H_
#define KOMPENDIUM_KB_REACTION_BASE_H_

#include "kb/knowledge_base.h"
#include "kb/load_reporter.h"

namespace kompendium {

// Loads ReactionBaseFile (relative to kb.Folder, any case), reading the file
// under its lock (base_file_lock.h): every record is read first
// (base_records.h), then all are stored as one batch (insertion_batch.h)
// when each is stored or names a missing substance, else one by one through
// InsertMethodCodes, with the same outcomes either way. The description
// table adopts the file's text (DescriptionTable::Adopt). The load
// sets ReactionBasePath to the file it read, where new methods are
// appended, ReactionBaseReadUpTo to the end of its last whole record, and
// ReactionBaseEncoding to the encoding it was read in (for a file of plain
// ASCII without --encoding: SubstanceListEncoding, so the lists load first).
// Every insertion is reported; one that cannot be made (IsFatal) stops the
// loading with a KbError. Text after the last record (one item) is reported
// as an abnormal end and loading stops there. A record cut off after its
// first item at the end of the file (torn by a program that died while
// appending) is moved to the side file and reported with its line (Torn);
// the records before it stay loaded. A bad separator and a missing or empty
// file throw a KbError.
void LoadReactionBase(KnowledgeBase& kb, LoadReporter& reporter);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_REACTION_BASE_H_
