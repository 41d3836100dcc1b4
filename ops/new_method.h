// A new method entered by the user (key S, or the command line's add) once
// its names and comment are known: the insertions into the tables and the
// decision whether its record goes to the reaction base file. Nothing is
// reported here; the caller says what happened.
#ifndef KOMPENDIUM_OPS_NEW_METHOD_H_
#define KOMPENDIUM_OPS_NEW_METHOD_H_

#include <filesystem>
#include <optional>
#include <string>

#include "kb/append_record.h"
#include "kb/insert_method.h"
#include "kb/knowledge_base.h"

namespace kompendium {

struct NewMethodInsertions {
  InsertResult first;                  // "s1 + s2 -> p"
  std::optional<InsertResult> second;  // the exchanged form, when inserted
  // The method was new and every insertion fits: its record is to be
  // written. A full cell, or a description table without room, leaves the
  // file alone, since the record would stop the next start; when only the
  // exchanged form does not fit, the first is taken back out of the tables.
  bool write = false;

  bool CellFull() const {
    return first.outcome == InsertOutcome::kCellFull ||
           (second && second->outcome == InsertOutcome::kCellFull);
  }
};

// Inserts `own` and, for a main second substrate, the exchanged form
// "s2 + s1 -> p" as the reverse augmentation makes it at the next start.
// With the same substance as both substrates the exchanged form is the
// method itself (the insertion goes by name) and is not inserted again.
NewMethodInsertions InsertNewMethod(KnowledgeBase& kb, const MethodRecord& own,
                                    bool s2_is_aux);

// A new method stored under the base's lock: what happened to the insertions
// and to the file that new methods are appended to.
struct NewMethodAppend {
  NewMethodInsertions inserted;
  AppendResult appended;
  std::filesystem::path file;
};

// Takes the reaction base's lock, inserts the methods other programs
// appended since the load (so their duplicates and the true fill of the cell
// are seen), then makes `own`'s insertions and writes its record when they
// say so. Reports nothing: key S and the command line's add say what
// happened, after the lock is given back.
NewMethodAppend AppendNewMethod(KnowledgeBase& kb, const MethodRecord& own,
                                bool s2_is_aux);

// The first of the names that the file's quoted form cannot carry (it holds
// a double quote).
std::optional<std::string> NameWithQuote(const std::string& s1,
                                         const std::string& p,
                                         const std::string& s2);

// The reaction base file that new methods are appended to: the file the
// loader read, else the configured name found in the base's folder.
std::filesystem::path ReactionBaseFileOf(const KnowledgeBase& kb);

}  // namespace kompendium

#endif  // KOMPENDIUM_OPS_NEW_METHOD_H_
