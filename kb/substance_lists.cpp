#include "kb/substance_lists.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kb/data_files.h"
#include "kb/item_reader.h"
#include "kb/kb_error.h"
#include "kb/parallel_parts.h"

namespace kompendium {

namespace {

struct ListKind {
  const char* end_mark;
  const char* what;  // for the message of an overlong list
  SubstanceList list;
};

// Names worth a part of their own, and how many names ahead the index's
// slots are fetched.
constexpr size_t kNamesPerPart = size_t{1} << 10;
constexpr size_t kLookAhead = 16;

// Stores `read` as names 1, 2, ... and records them in the index in that
// order (the first listing of a name wins), the index referring to the
// table's bytes. The hashes are made in parts at once; the index takes the
// names one after another, fetching the slots of the names ahead.
void StoreNames(const std::vector<std::string_view>& read, NameTable& names,
                NameIndex& index) {
  const size_t n = read.size();
  const std::vector<uint64_t> hashes = KeepAndHashNames(read, names);
  index.Reserve(n, 0);
  for (size_t k = 0; k < n; ++k) {
    if (k + kLookAhead < n) index.PrefetchSlot(hashes[k + kLookAhead]);
    index.AddKept(read[k], hashes[k], static_cast<int32_t>(k + 1));
  }
}

// Reads one list up to its end mark into `names` (index 1 upward) and its
// index; returns the number of names. A list that runs past the end of the
// file or beyond the table fails once the names before stand in it.
int32_t ReadList(LoadReporter& reporter, ItemReader& items,
                 const std::string& file, const ListKind& list,
                 NameTable& names, NameIndex& index) {
  const size_t largest = names.size() - 1;
  std::deque<std::string>& decoded = names.Decoded();
  std::vector<std::string_view> read;
  std::optional<std::vector<std::string>> failure;
  for (;;) {
    std::string_view item;
    if (!items.ReadRaw(item)) {
      failure = PastEndLines(
          file, std::string("znacznika konca listy *") + list.end_mark + "*");
      break;
    }
    item = items.Kept(item, decoded);
    if (item == list.end_mark) break;
    if (read.size() == largest) {
      failure = {std::string("Za dluga lista ") + list.what + " w pliku *" +
                     file + "*:",
                 "nazwa nr " + std::to_string(largest + 1) + " *" +
                     std::string(item) +
                     "* poza tablica (indeks poza zakresem 1.." +
                     std::to_string(largest) + ")."};
      break;
    }
    read.push_back(item);
  }
  StoreNames(read, names, index);
  if (failure) FailWith(*failure);
  reporter.ListRead(list.list, static_cast<int>(read.size()));
  return static_cast<int32_t>(read.size());
}

}  // namespace

std::vector<uint64_t> KeepAndHashNames(
    const std::vector<std::string_view>& read, NameTable& names) {
  const size_t n = read.size();
  const size_t room = names.empty() ? 0 : names.size() - 1;
  std::vector<uint64_t> hashes(n);
  const size_t parts = PartCount(n, kNamesPerPart);
  RunParts(parts, [&](size_t part) {
    for (size_t k = PartBegin(n, parts, part);
         k < PartBegin(n, parts, part + 1); ++k) {
      hashes[k] = NameIndex::Hash(read[k]);
      if (k < room) names.SetKept(k + 1, read[k]);
    }
  });
  return hashes;
}

void LoadSubstanceLists(KnowledgeBase& kb, LoadReporter& reporter) {
  const std::string& file = kb.SubstanceListFile;
  const DataFileText data = ReadDataText(kb, file);
  kb.SubstanceListEncoding = data.encoding;
  ItemReader items = ItemReader::OfText(data.ItemText(), data.encoding);
  // The names are kept where they lie in the file's text.
  kb.MainNames.Adopt(data.bytes);
  kb.AuxNames.Adopt(data.bytes);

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
