// What the loader reports on a base the import wrote, recorded for the
// tests that load such a base.
#ifndef KOMPENDIUM_SBML_RECORDING_REPORTER_H_
#define KOMPENDIUM_SBML_RECORDING_REPORTER_H_

#include <string>
#include <vector>

#include "kb/load_reporter.h"

namespace kompendium::sbml::testing_support {

// What the loaders report: the list counts, and every report that would
// be a data error on the start-up screen.
class RecordingReporter : public LoadReporter {
 public:
  void ListRead(SubstanceList list, int count) override {
    (list == SubstanceList::kMain ? main_count : aux_count) = count;
  }
  void AbnormalEnd(const std::string& item) override {
    errors.push_back("abnormal end at *" + item + "*");
  }
  void Inserted(const KnowledgeBase& kb, const InsertResult& result,
                const MethodText& method) override {
    // A method the exchange of substrates finds present is the loader's
    // normal work (it inserts quietly); a missing name, or a record already
    // present while the file is read, is a data error.
    const bool augmenting = kb.QuietDuplicates;
    stored += result.outcome == InsertOutcome::kStored;
    if (result.outcome == InsertOutcome::kStored ||
        (augmenting && result.outcome == InsertOutcome::kAlreadyPresent)) {
      return;
    }
    errors.push_back(
        "outcome " + std::to_string(static_cast<int>(result.outcome)) +
        " for *" + std::string(method.s1) + "*" + std::string(method.p) + "*" +
        std::string(method.s2) + "*");
  }
  void StoredRun(const KnowledgeBase& /*kb*/, size_t count) override {
    stored += static_cast<int>(count);
  }
  int main_count = -1, aux_count = -1;
  int stored = 0;
  std::vector<std::string> errors;
};

}  // namespace kompendium::sbml::testing_support

#endif  // KOMPENDIUM_SBML_RECORDING_REPORTER_H_
