// What the loaders tell their caller while they run. The knowledge base says
// nothing itself: a front end implements this seam to show the reports (the
// screen of start-up), to record them, or to ignore them; the base class
// ignores everything.
#ifndef KOMPENDIUM_KB_LOAD_REPORTER_H_
#define KOMPENDIUM_KB_LOAD_REPORTER_H_

#include <string>
#include <string_view>
#include <vector>

#include "kb/base_file_lock.h"
#include "kb/insert_method.h"

namespace kompendium {

enum class SubstanceList { kMain, kAux };

// A record cut off at the end of the reaction base (a program killed while
// appending), found by the loader; the records before it are loaded.
struct TornRecord {
  std::string file;  // as the configuration names it
  long line = 0;     // where the record begins
  std::string side_file;
  enum class Fate {
    kMoved,             // its bytes are in the side file and cut from the base
    kChangedMeanwhile,  // another program changed the end of the file first
    kNotMoved,          // left in the base: `error` says why
    // Left in the base, which holds no whole record before it: without it
    // the file would be empty, and an empty base cannot be read. The next
    // method written moves it aside (AppendResult::moved_tail).
    kOnlyRecord,
  } fate = Fate::kMoved;
  FileError error;
};

// What a front end says of a torn record, one line per element: where it
// is, and what became of it.
std::vector<std::string> TornRecordLines(const TornRecord& torn);

class LoadReporter {
 public:
  virtual ~LoadReporter() = default;

  // One list of the substance list file was read up to its end mark.
  virtual void ListRead(SubstanceList /*list*/, int /*count*/) {}
  // The reaction base ended right after the first item of a record; loading
  // stops there with what was stored.
  virtual void AbnormalEnd(const std::string& /*item*/) {}
  // The reaction base ended in a torn record; loading stops there with what
  // was stored.
  virtual void Torn(const TornRecord& /*torn*/) {}
  // One insertion of the loading or of the reverse augmentation has been
  // made. After a fatal outcome (IsFatal) the loader throws a KbError when
  // this returns. Insertions made as one batch are reported in their order
  // after the whole batch is in the tables, so `kb` may show later methods
  // too; a report of a method already present while the base is read, or
  // of a fatal outcome, always sees the tables as they stood at it. For a
  // method stored (kStored) `method` gives only the description, the names
  // left empty: there is nothing to show of it, and looking up the names
  // of a million methods stored costs more than storing them at once.
  virtual void Inserted(const KnowledgeBase& /*kb*/,
                        const InsertResult& /*result*/,
                        const MethodText& /*method*/) {}
  // `count` insertions of a batch in a row that all stored their method
  // (kStored), reported in one call in place of `count` calls of Inserted:
  // the loaders that insert a whole batch at once report its stored
  // methods so, in their place among the other reports, since there is
  // nothing to show of them and a call for each of a million costs more
  // than storing them did. A front end does what one such report would
  // (the start-up looks for ESC once).
  virtual void StoredRun(const KnowledgeBase& /*kb*/, size_t /*count*/) {}
};

// The run of stored methods a batch loader has counted since its last
// report: Add counts, Report sends the run (when there is one) to
// LoadReporter::StoredRun and returns how many methods it held.
class StoredRunReport {
 public:
  StoredRunReport(LoadReporter& reporter, const KnowledgeBase& kb)
      : reporter_(reporter), kb_(kb) {}
  void Add(size_t count = 1) { count_ += count; }
  size_t Report() {
    const size_t count = count_;
    if (count > 0) reporter_.StoredRun(kb_, count);
    count_ = 0;
    return count;
  }

 private:
  LoadReporter& reporter_;
  const KnowledgeBase& kb_;
  size_t count_ = 0;
};

// What a loader reports of `result`, the insertion of the method with the
// codes s1, p and s2 and description `d`: the loaded names of the codes, or
// only the description for a method stored (LoadReporter::Inserted).
// Inline: it is made for every record of a large base.
inline MethodText ReportedMethod(const KnowledgeBase& kb,
                                 const InsertResult& result, SubstanceCode s1,
                                 SubstanceCode p, SubstanceCode s2,
                                 std::string_view d) {
  if (result.outcome == InsertOutcome::kStored) return {{}, {}, {}, d};
  auto name = [&](SubstanceCode code) {
    return kb.IsAux(code) ? kb.AuxNames[static_cast<size_t>(code - kb.AuxBase)]
                          : kb.MainNames[static_cast<size_t>(code)];
  };
  return {name(s1), name(p), name(s2), d};
}

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_LOAD_REPORTER_H_
