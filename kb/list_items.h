// The items of a substance list file, read in parts at once (record_parts.h)
// as one pass from its start reads them, each part from a line's start.
// The loading takes its lists from them, and `kompendium check` too, with
// where each item begins for its line.
#ifndef KOMPENDIUM_KB_LIST_ITEMS_H_
#define KOMPENDIUM_KB_LIST_ITEMS_H_

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kb/item_reader.h"
#include "kb/parallel_parts.h"
#include "kb/part_array.h"

namespace kompendium {

// Names worth a part of their own.
inline constexpr size_t kListNamesPerPart = size_t{1} << 10;

// A stretch of the list file read as items, items that decoding changes
// kept in its own store.
struct ListPart {
  size_t start = 0;
  size_t limit = 0;
  std::vector<std::string_view> items;
  // Where the reading of each item began (an offset in the text), when
  // asked for.
  std::vector<size_t> starts;
  std::shared_ptr<std::deque<std::string>> decoded =
      std::make_shared<std::deque<std::string>>();
  bool reached_limit = false;
  size_t stop = 0;
};

// Every item of `text` (the reader's data) to its end, in `parts` parts at
// once (0: some 2,000 names a part), the parts kept in order (`guessed`
// holds them); with `with_starts`, each item's start too.
std::vector<ListPart*> ReadListItems(std::string_view text,
                                     const ItemReader& reader, size_t parts,
                                     std::vector<ListPart>& guessed,
                                     bool with_starts);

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
  // The parts, and the number of each one's first item (first(parts) is
  // size()).
  size_t part_count() const { return parts_.size(); }
  const ListPart& part(size_t i) const { return *parts_[i]; }
  size_t first(size_t i) const { return first_[i]; }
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
        end - begin, kListNamesPerPart,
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

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_LIST_ITEMS_H_
