// The descriptions of the methods, numbered from 0 (entry 0 stays empty).
//
// Every text is appended to one buffer and an entry is its span there
// (offset and length), so that storing a description costs no allocation of
// its own and the phrase search reads one buffer in number order. Entries
// are written once as a base loads; a text written over another leaves the
// old bytes unused in the buffer, and taking back the last text stored
// (Clear of the entry written last) gives its bytes back.
//
// The table can also adopt the text of a whole base file (Adopt): a text
// stored from inside it is then recorded where it lies, without a copy, so
// that loading a base of hundreds of megabytes does not copy its
// descriptions a second time. Adopted bytes never change or move.
//
// A view returned by operator[] or at() stays valid until the next text is
// stored (the buffer may move as it grows); a view of an adopted text stays
// valid as long as the table.
#ifndef KOMPENDIUM_KB_DESCRIPTION_TABLE_H_
#define KOMPENDIUM_KB_DESCRIPTION_TABLE_H_

#include <cstddef>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kb/file_bytes.h"
#include "kb/part_array.h"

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
    AssignInParts(spans_, entries, Span{});
    buffer_.clear();
    adopted_ = FileBytes();
  }
  size_t size() const { return spans_.size(); }
  std::string_view operator[](size_t number) const {
    const Span& span = spans_[number];
    if ((span.offset & kAdopted) != 0) {
      return adopted_.view().substr(span.offset & ~kAdopted, span.length);
    }
    return std::string_view(buffer_).substr(span.offset, span.length);
  }
  Entry operator[](size_t number) { return Entry(*this, number); }

  // Takes `bytes` as the adopted text, unless the table holds an adopted
  // text already (then `bytes` stays as it is). Returns the table's adopted
  // text when it took `bytes`, else `bytes`: the caller reads the file from
  // the returned view, whose texts Set then records in place.
  std::string_view Adopt(FileBytes& bytes) {
    if (!adopted_.empty()) return bytes;
    adopted_ = bytes;
    bytes = FileBytes();
    return adopted_;
  }
  std::string_view at(size_t number) const {
    if (number >= spans_.size()) {
      throw std::out_of_range("DescriptionTable::at");
    }
    return (*this)[number];
  }

  // Makes room for `bytes` more bytes of text, so that storing them never
  // moves the buffer (nor holds it twice while it grows).
  void Reserve(size_t bytes) { buffer_.reserve(buffer_.size() + bytes); }
  // Whether `text` lies inside the adopted text (Set records it in place).
  bool Adopted(std::string_view text) const {
    const std::less_equal<const char*> at_most;
    return !adopted_.empty() && at_most(adopted_.data(), text.data()) &&
           at_most(text.data() + text.size(),
                   adopted_.data() + adopted_.size());
  }
  // Stores `text` as entry `number` (within size()). `text` may be a view
  // into this table: append copies it before the old buffer is freed.
  void Set(size_t number, std::string_view text) {
    if (Adopted(text)) {
      spans_[number] = {
          static_cast<size_t>(text.data() - adopted_.data()) | kAdopted,
          text.size()};
      return;
    }
    const size_t offset = buffer_.size();
    buffer_.append(text.data(), text.size());
    spans_[number] = {offset, text.size()};
  }
  // Empties entry `number`; when its text is the last one stored, its bytes
  // leave the buffer too.
  void Clear(size_t number) {
    const Span span = spans_[number];
    if (span.length > 0 && (span.offset & kAdopted) == 0 &&
        span.offset + span.length == buffer_.size()) {
      buffer_.resize(span.offset);
    }
    spans_[number] = Span{};
  }

  // Bytes one entry takes besides its text, for estimates.
  static constexpr size_t kBytesPerEntry = 2 * sizeof(size_t);

  // Bytes held: the spans and the buffer.
  size_t MemoryBytes() const {
    return spans_.capacity() * sizeof(Span) + buffer_.capacity() +
           adopted_.size();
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
    size_t offset;
    size_t length;
  };

  // The top bit of an offset marks a span of the adopted text.
  static constexpr size_t kAdopted = size_t{1} << (8 * sizeof(size_t) - 1);

  static_assert(sizeof(Span) == kBytesPerEntry);

  UnclearedVector<Span> spans_;  // emptied in parts at once
  std::string buffer_;
  FileBytes adopted_;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_DESCRIPTION_TABLE_H_
