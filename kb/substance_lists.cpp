#include "kb/substance_lists.h"

#include <string>
#include <string_view>
#include <vector>

#include "kb/data_files.h"
#include "kb/item_reader.h"
#include "kb/kb_error.h"

namespace kompendium {

namespace {

struct ListKind {
  const char* end_mark;
  const char* what;  // for the message of an overlong list
  SubstanceList list;
};

// Reads one list up to its end mark into `names` (index 1 upward) and its
// index; returns the number of names.
int32_t ReadList(LoadReporter& reporter, ItemReader& items,
                 const std::string& file, const ListKind& list,
                 std::vector<std::string>& names, NameIndex& index) {
  const int largest = static_cast<int>(names.size()) - 1;
  int count = 0;
  std::string decoded;
  std::string_view item;
  for (;;) {
    if (!items.ReadRaw(item)) {
      FailPastEndOfFile(
          file, std::string("znacznika konca listy *") + list.end_mark + "*");
    }
    if (items.NeedsDecoding(item)) {
      decoded = items.Decoded(item);
      item = decoded;
    }
    if (item == list.end_mark) break;
    ++count;
    if (count > largest) {
      FailWith({std::string("Za dluga lista ") + list.what + " w pliku *" +
                    file + "*:",
                "nazwa nr " + std::to_string(count) + " *" + std::string(item) +
                    "* poza tablica (indeks poza zakresem 1.." +
                    std::to_string(largest) + ")."});
    }
    names[static_cast<size_t>(count)].assign(item);
    index.Add(item, static_cast<int32_t>(count));
  }
  reporter.ListRead(list.list, count);
  return static_cast<int32_t>(count);
}

}  // namespace

void LoadSubstanceLists(KnowledgeBase& kb, LoadReporter& reporter) {
  const std::string& file = kb.SubstanceListFile;
  const DataFileText data = ReadDataText(kb, file);
  kb.SubstanceListEncoding = data.encoding;
  ItemReader items(data.Text(), data.encoding);

  kb.MainIndex.Clear();
  kb.AuxIndex.Clear();
  kb.MainCount =
      ReadList(reporter, items, file,
               {kMainListEnd, "surowcow glownych", SubstanceList::kMain},
               kb.MainNames, kb.MainIndex);
  kb.AuxCount =
      ReadList(reporter, items, file,
               {kAuxListEnd, "surowcow pomocniczych", SubstanceList::kAux},
               kb.AuxNames, kb.AuxIndex);
}

}  // namespace kompendium
