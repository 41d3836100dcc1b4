// The one way a method enters the reaction table. The insertion reports
// nothing itself: it returns what happened with the codes and numbers that
// a message about it needs, and changes the tables only when it stores.
#ifndef KOMPENDIUM_KB_INSERT_METHOD_H_
#define KOMPENDIUM_KB_INSERT_METHOD_H_

#include <string>
#include <vector>

#include "kb/knowledge_base.h"

namespace kompendium {

enum class InsertOutcome {
  kStored,             // the method took the first empty pair of its cell
  kAlreadyPresent,     // the same second substrate and description text
  kNoFirstSubstrate,   // s1 is not among the main names
  kNoProduct,          // p is not among the main names
  kNoSecondSubstrate,  // s2 is in neither list
  // Fatal outcomes: the insertion cannot be made and loading cannot go on.
  kInvalidCodes,         // a code that the name lookups never give
  kCellFull,             // every pair of the cell is taken
  kNoOldDescription,     // DescriptionToUse is 0 at an empty pair
  kTooManyDescriptions,  // a new description beyond MaxDescriptions
};

// The method as the caller gave it, for the messages.
struct MethodText {
  std::string_view s1;
  std::string_view p;
  std::string_view s2;
  std::string_view d;  // valid until the next description is stored
};

struct InsertResult {
  InsertOutcome outcome = InsertOutcome::kStored;
  // The codes found (0 for a name not found).
  SubstanceCode s1 = 0;
  SubstanceCode s2 = 0;
  SubstanceCode p = 0;
  // The pair stored or found present; for a full cell the pair after the
  // last one.
  int pair = 0;
  // The description number stored, or the one that did not fit.
  int description = 0;
};

// True for the outcomes after which loading cannot go on.
bool IsFatal(InsertOutcome outcome);
// True when the names were found and their codes are valid: the point at
// which the insertion looks for ESC on an interactive console.
bool NamesChecked(InsertOutcome outcome);
// The message of a fatal outcome, one line per element, as the program ends
// with it; empty for the others.
std::vector<std::string> FailureLines(const KnowledgeBase& kb,
                                      const InsertResult& result);

// The lookups of InsertMethod: the codes of the names (s2 among the main
// names first, then the auxiliary ones), with outcome kStored when all
// three were found, else the first missing name's outcome. Changes nothing.
InsertResult FindNames(const KnowledgeBase& kb, std::string_view s1,
                       std::string_view p, std::string_view s2);
// A name with its hash (NameIndex::Hash), for lookups made in a row.
struct HashedName {
  std::string_view name;
  uint64_t hash = 0;
};
InsertResult FindNames(const KnowledgeBase& kb, const HashedName& s1,
                       const HashedName& p, const HashedName& s2);
// Inserts the method "s1 + s2 -> p" described by `d` with every check: the
// names, a method already present, a full cell, the description number
// (DescriptionToUse). QuietDuplicates does not change what happens here,
// only whether the caller reports a method already present.
InsertResult InsertMethod(KnowledgeBase& kb, const std::string& s1,
                          const std::string& p, const std::string& s2,
                          std::string_view d);
// The same for codes already found (the codes a lookup of the names would
// give): the check of the codes and everything after it.
InsertResult InsertMethodCodes(KnowledgeBase& kb, SubstanceCode s1,
                               SubstanceCode p, SubstanceCode s2,
                               std::string_view d);

// Whether InsertMethodCodes takes these codes (else: kInvalidCodes).
bool ValidMethodCodes(const KnowledgeBase& kb, SubstanceCode s1,
                      SubstanceCode p, SubstanceCode s2);

// Undoes the insertion `stored` (outcome kStored), which must be the last
// change made to the tables: its pair is empty again, the two counts are as
// before, and a description it added is dropped. For a method that can be
// stored only together with its exchanged form.
void TakeBack(KnowledgeBase& kb, const InsertResult& stored);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_INSERT_METHOD_H_
