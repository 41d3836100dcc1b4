#include "kb/reaction_base.h"

#include <string>

#include "kb/data_files.h"
#include "kb/insert_method.h"
#include "kb/item_reader.h"
#include "platform/program_end.h"

namespace kompendium {

namespace {
constexpr int kRecordItems = 5;
}  // namespace

void LoadReactionBase(KnowledgeBase& kb, Console& io) {
  TextScreen& screen = io.screen();
  const std::string& file = kb.ReactionBaseFile;
  const std::string bytes =
      ReadDataFile(screen, kb.Folder, file, &kb.ReactionBasePath);
  ItemReader items(bytes);

  std::string s1, p, s2, description, separator;
  std::string* const fields[kRecordItems] = {&s1, &p, &s2, &description,
                                             &separator};
  for (long record = 1;; ++record) {
    for (int i = 0; i < kRecordItems; ++i) {
      if (!items.ReadText(*fields[i])) {
        EndPastEndOfFile(screen, file,
                         "pozycji " + std::to_string(i + 1) + " z " +
                             std::to_string(kRecordItems) + " w rekordzie nr " +
                             std::to_string(record));
      }
      if (i == 0 && items.AtEnd()) {
        screen.PrintLine("Nienormalne zakonczenie bazy haslem *" + s1 + "*");
        return;
      }
    }
    if (!IsRecordSeparator(separator)) {
      EndWithMessage(screen,
                     {"Blad podczas ladowania bazy. Bledna struktura danych. "
                      "Ostatnio sczytano:",
                      "Sur1-produkt-Sur2-opis",
                      "*" + s1 + "*" + p + "*" + s2 + "*" + description + "*"});
    }
    InsertMethod(kb, io, s1, p, s2, description);
    if (items.AtEnd()) return;
  }
}

}  // namespace kompendium
