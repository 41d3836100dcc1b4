// The names of one substance list, indexed from 0 (entry 0 stays empty).
//
// Every name is kept once: as a view of the list file's text, which the
// table adopts as it loads (Adopt), or of a copy the table keeps of its own
// (a decoded name, a name set by a tool). Nothing is copied per name at
// load, and the name index can refer to the same bytes (NameIndex::AddKept).
// The bytes a view shows never change or move while any copy of the table
// holds them: copies share them.
#ifndef KOMPENDIUM_KB_NAME_TABLE_H_
#define KOMPENDIUM_KB_NAME_TABLE_H_

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kb/file_bytes.h"
#include "kb/part_array.h"

namespace kompendium {

class NameTable {
 public:
  // A writable entry: assigning a name stores a copy; it reads as its name.
  class Entry {
   public:
    Entry(NameTable& table, size_t index) : table_(table), index_(index) {}
    Entry& operator=(std::string_view name) {
      table_.Set(index_, name);
      return *this;
    }
    operator std::string_view() const {  // NOLINT: reads as its name
      return table_.views_[index_];
    }
    friend bool operator==(const Entry& e, std::string_view name) {
      return std::string_view(e) == name;
    }
    friend std::ostream& operator<<(std::ostream& out, const Entry& e) {
      return out << std::string_view(e);
    }

   private:
    NameTable& table_;
    size_t index_;
  };

  // `entries` empty entries, indexed 0..entries-1; nothing kept.
  void assign(size_t entries) {
    AssignInParts(views_, entries, std::string_view());
    kept_ = std::make_shared<Kept>();
  }
  size_t size() const { return views_.size(); }
  bool empty() const { return views_.empty(); }
  std::string_view operator[](size_t index) const { return views_[index]; }
  Entry operator[](size_t index) { return Entry(*this, index); }
  Entry at(size_t index) {
    if (index >= views_.size()) throw std::out_of_range("NameTable::at");
    return Entry(*this, index);
  }
  // Every entry, for the chooser and the find.
  std::span<const std::string_view> views() const { return views_; }

  // Keeps `text` (a list file's) for as long as the table or a copy of it:
  // views of it may then be stored with SetKept.
  void Adopt(const FileBytes& text) { Own().texts.push_back(text); }
  // Keeps `strings` (decoded names, shared with others) for as long as the
  // table or a copy of it: views of them may then be stored with SetKept.
  void Keep(std::shared_ptr<const std::deque<std::string>> strings) {
    Own().shared.push_back(std::move(strings));
  }
  // Where decoded names are kept: a deque, whose strings never move; they
  // stay as long as the table or a copy of it.
  std::deque<std::string>& Decoded() { return Own().strings; }
  // Stores `name`, a view of an adopted text, of kept strings or of
  // Decoded(), as entry `index` without a copy.
  void SetKept(size_t index, std::string_view name) { views_[index] = name; }
  // Stores a copy of `name` as entry `index`.
  void Set(size_t index, std::string_view name) {
    Own().strings.emplace_back(name);
    views_[index] = Own().strings.back();
  }

  // Bytes one entry takes besides its name, for estimates.
  static constexpr size_t kBytesPerEntry = sizeof(std::string_view);

  friend bool operator==(const NameTable& a, const NameTable& b) {
    return a.views_.size() == b.views_.size() &&
           std::equal(a.views_.begin(), a.views_.end(), b.views_.begin());
  }

 private:
  struct Kept {
    std::vector<FileBytes> texts;
    std::deque<std::string> strings;
    std::vector<std::shared_ptr<const std::deque<std::string>>> shared;
  };
  Kept& Own() {
    if (!kept_) kept_ = std::make_shared<Kept>();
    return *kept_;
  }

  UnclearedVector<std::string_view> views_;  // emptied in parts at once
  // Shared by the copies, and only ever added to, so that every copy's
  // views stay valid.
  std::shared_ptr<Kept> kept_;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_NAME_TABLE_H_
