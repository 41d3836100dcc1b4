#include "kb/substance_lists.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kb/data_files.h"
#include "kb/item_reader.h"
#include "kb/kb_error.h"
#include "kb/parallel_parts.h"
#include "kb/record_parts.h"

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

// A stretch of the list file read as items (record_parts.h), items that
// decoding changes kept in its own store.
struct ListPart {
  size_t start = 0;
  size_t limit = 0;
  std::vector<std::string_view> items;
  std::shared_ptr<std::deque<std::string>> decoded =
      std::make_shared<std::deque<std::string>>();
  bool reached_limit = false;
  size_t stop = 0;
};

void ReadListPart(ItemReader items, ListPart& part) {
  items.Seek(part.start);
  part.stop = part.start;
  std::string_view raw;
  while (items.ReadRaw(raw)) {
    part.items.push_back(items.Kept(raw, *part.decoded));
    part.stop = items.position();
    if (items.AtEnd()) return;
    if (part.stop >= part.limit) {
      part.reached_limit = true;
      return;
    }
  }
}

// The items of the file in order, as the parts read them.
class ListItems {
 public:
  explicit ListItems(const std::vector<ListPart*>& parts) : parts_(parts) {}
  // False past the last item: input past the end of the file.
  bool Next(std::string_view& item) {
    while (part_ < parts_.size() && next_ == parts_[part_]->items.size()) {
      ++part_;
      next_ = 0;
    }
    if (part_ == parts_.size()) return false;
    item = parts_[part_]->items[next_++];
    return true;
  }

 private:
  const std::vector<ListPart*>& parts_;
  size_t part_ = 0;
  size_t next_ = 0;
};

// Takes one list up to its end mark into `names` (index 1 upward) and its
// index; returns the number of names. A list that runs past the end of the
// file or beyond the table fails once the names before stand in it.
int32_t ReadList(LoadReporter& reporter, ListItems& items,
                 const std::string& file, const ListKind& list,
                 NameTable& names, NameIndex& index) {
  const size_t largest = names.size() - 1;
  std::vector<std::string_view> read;
  std::optional<std::vector<std::string>> failure;
  for (;;) {
    std::string_view item;
    if (!items.Next(item)) {
      failure = PastEndLines(
          file, std::string("znacznika konca listy *") + list.end_mark + "*");
      break;
    }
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
  RunPartsOver(n, PartCount(n, kNamesPerPart), [&](size_t k, size_t) {
    hashes[k] = NameIndex::Hash(read[k]);
    if (k < room) names.SetKept(k + 1, read[k]);
  });
  return hashes;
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
  const std::vector<ListPart*> kept = ReadInParts(
      text, 0, parts != 0 ? parts : RecordParts(text.size()), guessed,
      LineStartAfter, [&](ListPart& part) { ReadListPart(reader, part); });
  for (NameTable* table : {&kb.MainNames, &kb.AuxNames}) {
    table->Adopt(data.bytes);
    for (const ListPart* part : kept) table->Keep(part->decoded);
  }
  ListItems items(kept);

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
