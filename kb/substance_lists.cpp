#include "kb/substance_lists.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kb/data_files.h"
#include "kb/item_reader.h"
#include "kb/kb_error.h"
#include "kb/list_items.h"
#include "kb/parallel_parts.h"
#include "kb/part_array.h"

namespace kompendium {

namespace {

struct ListKind {
  const char* end_mark;
  const char* what;  // for the message of an overlong list
  SubstanceList list;
};

// Stores `read` as names 1, 2, ... and records them in the index in that
// order (the first listing of a name wins), the index referring to the
// table's bytes; in parts at once.
void StoreNames(std::span<const std::string_view> read, NameTable& names,
                NameIndex& index) {
  const PartArray<uint64_t> hashes = KeepAndHashNames(read, names);
  index.AddAllKept(read, hashes, 1);
}

// Takes one list, from item `next` up to its end mark, into `names` (index
// 1 upward) and its index; returns the number of names and sets `next`
// behind the mark. A list that runs past the end of the file or beyond the
// table fails once the names before stand in it.
int32_t ReadList(LoadReporter& reporter, const ListItems& items, size_t& next,
                 const std::string& file, const ListKind& list,
                 NameTable& names, NameIndex& index) {
  const size_t largest = names.size() - 1;
  const size_t mark = items.Find(list.end_mark, next);
  // Item `next + largest` is the first with no room, unless it is the mark.
  const size_t end = std::min(mark, next + largest);
  std::optional<std::vector<std::string>> failure;
  if (mark - next > largest) {
    failure = {
        std::string("Za dluga lista ") + list.what + " w pliku *" + file + "*:",
        "nazwa nr " + std::to_string(largest + 1) + " *" +
            std::string(items[end]) +
            "* poza tablica (indeks poza zakresem 1.." +
            std::to_string(largest) + ")."};
  } else if (mark == items.size()) {
    failure = PastEndLines(
        file, std::string("znacznika konca listy *") + list.end_mark + "*");
  }
  const PartArray<std::string_view> read = items.Range(next, end);
  StoreNames(read, names, index);
  if (failure) FailWith(*failure);
  next = mark + 1;
  reporter.ListRead(list.list, static_cast<int>(read.size()));
  return static_cast<int32_t>(read.size());
}

}  // namespace

PartArray<uint64_t> KeepAndHashNames(std::span<const std::string_view> read,
                                     NameTable& names) {
  const size_t room = names.empty() ? 0 : names.size() - 1;
  return PartArray<uint64_t>(read.size(), kListNamesPerPart, [&](size_t k) {
    if (k < room) names.SetKept(k + 1, read[k]);
    return NameIndex::Hash(read[k]);
  });
}

void LoadSubstanceLists(KnowledgeBase& kb, LoadReporter& reporter,
                        size_t parts) {
  const std::string& file = kb.SubstanceListFile;
  const DataFileText data = ReadDataText(kb, file);
  kb.SubstanceListEncoding = data.encoding;
  const std::string_view text = data.ItemText();
  const ItemReader reader = ItemReader::OfText(text, data.encoding);
  // The items are read in parts at once, every one to the end of the file
  // (only those up to the second end mark are taken). The names are kept
  // where they lie in the file's text, or in the parts' stores.
  std::vector<ListPart> guessed;
  const std::vector<ListPart*> kept =
      ReadListItems(text, reader, parts, guessed, /*with_starts=*/false);
  for (NameTable* table : {&kb.MainNames, &kb.AuxNames}) {
    table->Adopt(data.bytes);
    for (const ListPart* part : kept) table->Keep(part->decoded);
  }
  const ListItems items(kept);
  size_t next = 0;

  kb.MainIndex.Clear();
  kb.AuxIndex.Clear();
  kb.MainCount =
      ReadList(reporter, items, next, file,
               {kMainListEnd, "surowcow glownych", SubstanceList::kMain},
               kb.MainNames, kb.MainIndex);
  kb.AuxCount =
      ReadList(reporter, items, next, file,
               {kAuxListEnd, "surowcow pomocniczych", SubstanceList::kAux},
               kb.AuxNames, kb.AuxIndex);
}

}  // namespace kompendium
