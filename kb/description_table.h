// The descriptions of the methods, numbered from 0 (entry 0 stays empty).
//
// Every text is appended to one buffer and an entry is its span there
// (offset and length), so that storing a description costs no allocation of
// its own and the phrase search reads one buffer in number order. Entries
// are written once as a base loads; a text written over another leaves the
// old bytes unused in the buffer, and taking back the last text stored
// (Clear of the entry written last) gives its bytes back.
//
// A view returned by operator[] or at() stays valid until the next text is
// stored (the buffer may move as it grows).
#ifndef KOMPENDIUM_KB_DESCRIPTION_TABLE_H_
#define KOMPENDIUM_KB_DESCRIPTION_TABLE_H_

#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kompendium {

class DescriptionTable {
 public:
  // A writable entry: assigning a text stores it; it reads as its text.
  class Entry {
   public:
    Entry(DescriptionTable& table, size_t number)
        : table_(table), number_(number) {}
    Entry& operator=(std::string_view text) {
      table_.Set(number_, text);
      return *this;
    }
    operator std::string_view() const {  // NOLINT: reads as its text
      return std::as_const(table_)[number_];
    }
    friend bool operator==(const Entry& e, std::string_view text) {
      return std::string_view(e) == text;
    }
    friend std::ostream& operator<<(std::ostream& out, const Entry& e) {
      return out << std::string_view(e);
    }

   private:
    DescriptionTable& table_;
    size_t number_;
  };

  // `entries` empty entries, numbered 0..entries-1; the buffer emptied.
  void assign(size_t entries) {
    spans_.assign(entries, Span{});
    buffer_.clear();
  }
  size_t size() const { return spans_.size(); }

  std::string_view operator[](size_t number) const {
    const Span& span = spans_[number];
    return std::string_view(buffer_).substr(span.offset, span.length);
  }
  Entry operator[](size_t number) { return Entry(*this, number); }
  std::string_view at(size_t number) const {
    if (number >= spans_.size()) {
      throw std::out_of_range("DescriptionTable::at");
    }
    return (*this)[number];
  }

  // Stores `text` as entry `number` (within size()). `text` may be a view
  // into this table: append copies it before the old buffer is freed.
  void Set(size_t number, std::string_view text) {
    const size_t offset = buffer_.size();
    buffer_.append(text.data(), text.size());
    spans_[number] = {offset, text.size()};
  }
  // Empties entry `number`; when its text is the last one stored, its bytes
  // leave the buffer too.
  void Clear(size_t number) {
    const Span span = spans_[number];
    if (span.length > 0 && span.offset + span.length == buffer_.size()) {
      buffer_.resize(span.offset);
    }
    spans_[number] = Span{};
  }

  // Bytes held: the spans and the buffer.
  size_t MemoryBytes() const {
    return spans_.capacity() * sizeof(Span) + buffer_.capacity();
  }

  // Equal when every entry holds the same text.
  friend bool operator==(const DescriptionTable& a, const DescriptionTable& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

 private:
  struct Span {
    size_t offset = 0;
    size_t length = 0;
  };

  std::vector<Span> spans_;
  std::string buffer_;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_DESCRIPTION_TABLE_H_
