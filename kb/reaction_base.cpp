#include "kb/reaction_base.h"

#include <string>

#include "kb/data_files.h"
#include "kb/insert_method.h"
#include "kb/item_reader.h"
#include "kb/kb_error.h"

namespace kompendium {

namespace {
constexpr int kRecordItems = 5;
}  // namespace

void LoadReactionBase(KnowledgeBase& kb, LoadReporter& reporter) {
  const std::string& file = kb.ReactionBaseFile;
  const std::string bytes = ReadDataFile(kb.Folder, file, &kb.ReactionBasePath);
  ItemReader items(bytes);

  std::string s1, p, s2, description, separator;
  std::string* const fields[kRecordItems] = {&s1, &p, &s2, &description,
                                             &separator};
  for (long record = 1;; ++record) {
    for (int i = 0; i < kRecordItems; ++i) {
      if (!items.ReadText(*fields[i])) {
        FailPastEndOfFile(file, "pozycji " + std::to_string(i + 1) + " z " +
                                    std::to_string(kRecordItems) +
                                    " w rekordzie nr " +
                                    std::to_string(record));
      }
      if (i == 0 && items.AtEnd()) {
        reporter.AbnormalEnd(s1);
        return;
      }
    }
    if (!IsRecordSeparator(separator)) {
      FailWith(
          {"Blad podczas ladowania bazy. Bledna struktura danych. "
           "Ostatnio sczytano:",
           "Sur1-produkt-Sur2-opis",
           "*" + s1 + "*" + p + "*" + s2 + "*" + description + "*"});
    }
    const InsertResult result = InsertMethod(kb, s1, p, s2, description);
    reporter.Inserted(kb, result, {s1, p, s2, description});
    if (IsFatal(result.outcome)) FailWith(FailureLines(kb, result));
    if (items.AtEnd()) return;
  }
}

}  // namespace kompendium
