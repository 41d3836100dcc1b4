#include "kb/substance_lists.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kb/data_files.h"
#include "kb/item_reader.h"
#include "kb/kb_error.h"
#include "kb/parallel_parts.h"
#include "kb/part_array.h"
#include "kb/record_parts.h"

namespace kompendium {

namespace {

struct ListKind {
  const char* end_mark;
  const char* what;  // for the message of an overlong list
  SubstanceList list;
};

// Names worth a part of their own.
constexpr size_t kNamesPerPart = size_t{1} << 10;
// Bytes of the list file worth a part of their own: some 2,000 names, so
// that the 30,000 names of a base at the format's limits are read in a
// dozen parts at once.
constexpr size_t kBytesPerPart = size_t{1} << 16;

// Stores `read` as names 1, 2, ... and records them in the index in that
// order (the first listing of a name wins), the index referring to the
// table's bytes; in parts at once.
void StoreNames(std::span<const std::string_view> read, NameTable& names,
                NameIndex& index) {
  const PartArray<uint64_t> hashes = KeepAndHashNames(read, names);
  index.AddAllKept(read, hashes, 1);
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
    if (part.items.size() == 1) {
      part.items.reserve(RecordsToReserve(
          part.stop - part.start,
          part.limit > part.start ? part.limit - part.start : 0));
    }
    part.items.push_back(items.Kept(raw, *part.decoded));
    part.stop = items.position();
    if (items.AtEnd()) return;
    if (part.stop >= part.limit) {
      part.reached_limit = true;
      return;
    }
  }
}

// The items of the file in order, as the parts read them, numbered from 0
// over all parts.
class ListItems {
 public:
  explicit ListItems(const std::vector<ListPart*>& parts)
      : parts_(parts), first_(parts.size() + 1, 0) {
    for (size_t i = 0; i < parts.size(); ++i) {
      first_[i + 1] = first_[i] + parts[i]->items.size();
    }
  }
  size_t size() const { return first_.back(); }
  std::string_view operator[](size_t k) const {
    const size_t i = PartOf(k);
    return parts_[i]->items[k - first_[i]];
  }
  // The number of the first item from `from` on that reads `mark`; size()
  // when there is none. The parts are searched at once.
  size_t Find(std::string_view mark, size_t from) const {
    std::vector<size_t> found(parts_.size(), size());
    RunParts(parts_.size(), [&](size_t i) {
      const std::vector<std::string_view>& items = parts_[i]->items;
      const size_t begin = from > first_[i] ? from - first_[i] : 0;
      for (size_t k = begin; k < items.size(); ++k) {
        if (items[k] == mark) {
          found[i] = first_[i] + k;
          return;
        }
      }
    });
    return *std::min_element(found.begin(), found.end());
  }
  // Items `begin` up to `end`, copied in parts at once (a list of a million
  // names is megabytes of fresh pages).
  PartArray<std::string_view> Range(size_t begin, size_t end) const {
    return PartArray<std::string_view>(
        end - begin, kNamesPerPart,
        [&](size_t k) { return (*this)[begin + k]; });
  }

 private:
  // The part holding item k (< size()).
  size_t PartOf(size_t k) const {
    return static_cast<size_t>(
               std::upper_bound(first_.begin(), first_.end(), k) -
               first_.begin()) -
           1;
  }

  const std::vector<ListPart*>& parts_;
  std::vector<size_t> first_;  // the number of each part's first item
};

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
  return PartArray<uint64_t>(read.size(), kNamesPerPart, [&](size_t k) {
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
  const std::vector<ListPart*> kept = ReadInParts(
      text, 0, parts != 0 ? parts : PartCount(text.size(), kBytesPerPart),
      guessed, LineStartAfter,
      [&](ListPart& part) { ReadListPart(reader, part); });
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
