/*
 * Puts a method into the tables and appends its record to the reaction base file. AppendNewMethod
 * hands AppendMethodLocked two callbacks, one that takes in other programs' methods and one that
 * runs InsertNewMethod and answers whether to write. The callbacks fill the same result that is
 * returned, so the caller sees both the insertions and the file's outcome.
 */
#include "ops/new_method.h"

#include "kb/append_decision.h"
#include "kb/data_files.h"

namespace kompendium {

NewMethodInsertions InsertNewMethod(KnowledgeBase& kb, const MethodRecord& own,
                                    bool s2_is_aux) {
  NewMethodInsertions inserted;
  inserted.first = InsertMethod(kb, own.s1, own.p, own.s2, own.description);
  if (!IsFatal(inserted.first.outcome) && !s2_is_aux && own.s2 != own.s1) {
    inserted.second = InsertMethod(kb, own.s2, own.p, own.s1, own.description);
  }
  // Nor does the method stay in the tables without its exchanged form, so
  // what this run shows is what the next start loads.
  if (inserted.second && IsFatal(inserted.second->outcome)) {
    TakeBack(kb, inserted.first);
    return inserted;
  }
  // An outcome that is neither fatal nor kStored also gets here and leaves write false, so no
  // record is appended.
  inserted.write = inserted.first.outcome == InsertOutcome::kStored;
  return inserted;
}

NewMethodAppend AppendNewMethod(KnowledgeBase& kb, const MethodRecord& own,
                                bool s2_is_aux) {
  NewMethodAppend result;
  AppendSteps steps;
  steps.encoding = kb.ReactionBaseEncoding;
  steps.take_other = [&](const MethodRecord& other) {
    TakeOtherProgramsMethod(kb, other);
  };
  steps.decide = [&] {
    result.inserted = InsertNewMethod(kb, own, s2_is_aux);
    return result.inserted.write;
  };
  result.file = ReactionBaseFileOf(kb);
  result.appended =
      AppendMethodLocked(result.file, kb.ReactionBaseReadUpTo, own, steps);
  return result;
}

std::optional<std::string> NameWithQuote(const std::string& s1,
                                         const std::string& p,
                                         const std::string& s2) {
  // The order decides which name is reported: with quotes in both p and s2, p is returned.
  for (const std::string* name : {&s1, &p, &s2}) {
    if (name->find('"') != std::string::npos) return *name;
  }
  return std::nullopt;
}

std::filesystem::path ReactionBaseFileOf(const KnowledgeBase& kb) {
  if (!kb.ReactionBasePath.empty()) return kb.ReactionBasePath;
  std::optional<std::filesystem::path> found =
      FindDataFile(kb.Folder, kb.ReactionBaseFile);
  // When the search finds nothing, the plain joined path still gives the caller a file to name.
  return found ? *found : kb.Folder / kb.ReactionBaseFile;
}

}  // namespace kompendium
