#include "kb/substance_lists.h"

#include <string>
#include <vector>

#include "kb/data_files.h"
#include "kb/item_reader.h"
#include "platform/program_end.h"

namespace kompendium {

namespace {

struct ListKind {
  const char* end_mark;
  const char* what;    // for the message of an overlong list
  const char* report;  // the text after the count
};

// Reads one list up to its end mark into `names` (index 1 upward) and its
// index; returns the number of names.
int16_t ReadList(TextScreen& screen, ItemReader& items, const std::string& file,
                 const ListKind& list, std::vector<std::string>& names,
                 NameIndex& index) {
  const int largest = static_cast<int>(names.size()) - 1;
  int count = 0;
  std::string item;
  for (;;) {
    if (!items.ReadText(item)) {
      EndPastEndOfFile(
          screen, file,
          std::string("znacznika konca listy *") + list.end_mark + "*");
    }
    if (item == list.end_mark) break;
    ++count;
    if (count > largest) {
      EndWithMessage(
          screen, {std::string("Za dluga lista ") + list.what + " w pliku *" +
                       file + "*:",
                   "nazwa nr " + std::to_string(count) + " *" + item +
                       "* poza tablica (indeks poza zakresem 1.." +
                       std::to_string(largest) + ")."});
    }
    names[static_cast<size_t>(count)] = item;
    index.Add(item, static_cast<int16_t>(count));
  }
  screen.Print("Przeczytano");
  screen.SetColor(15);
  screen.PrintNumber(count);
  screen.SetColor(7);
  screen.PrintLine(list.report);
  return static_cast<int16_t>(count);
}

}  // namespace

void LoadSubstanceLists(KnowledgeBase& kb, Console& io) {
  TextScreen& screen = io.screen();
  const std::string& file = kb.SubstanceListFile;
  const std::string bytes = ReadDataFile(screen, kb.Folder, file);
  ItemReader items(bytes);

  kb.MainIndex.Clear();
  kb.AuxIndex.Clear();
  kb.MainCount = ReadList(screen, items, file,
                          {kMainListEnd, "surowcow glownych",
                           " substratow / produktow organicznych."},
                          kb.MainNames, kb.MainIndex);
  kb.AuxCount = ReadList(
      screen, items, file,
      {kAuxListEnd, "surowcow pomocniczych", " surowcow pomocniczych."},
      kb.AuxNames, kb.AuxIndex);
}

}  // namespace kompendium
