// The bytes of a whole file held in memory, in one block that nothing
// clears before the file is read into it.
//
// A std::string sized for a base of hundreds of megabytes is filled with
// zeros first: that first touch of every page, on one thread, takes several
// times as long as reading the file (base_file_lock.h reads it in parts at
// once, each part touching its own pages). Copies share the block: once
// read, the bytes never change.
#ifndef KOMPENDIUM_KB_FILE_BYTES_H_
#define KOMPENDIUM_KB_FILE_BYTES_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace kompendium {

class FileBytes {
 public:
  FileBytes() = default;
  // A copy of `text`.
  explicit FileBytes(std::string_view text) : FileBytes(text.size()) {
    std::copy(text.begin(), text.end(), block_.get());
  }
  // Room for `size` bytes, whose values are unspecified until written.
  explicit FileBytes(size_t size)
      : block_(size == 0 ? nullptr : new char[size]), size_(size) {}

  std::string_view view() const { return {block_.get(), size_}; }
  operator std::string_view() const { return view(); }
  // For writing the bytes while they are read, before any copy is made.
  char* data() { return block_.get(); }
  const char* data() const { return block_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Keeps the first `size` bytes (at most size()).
  void Truncate(size_t size) { size_ = std::min(size, size_); }
  // Room for `size` bytes (at least size()), the bytes held kept.
  void Grow(size_t size) {
    if (size <= size_) return;
    FileBytes grown(size);
    std::copy(block_.get(), block_.get() + size_, grown.block_.get());
    *this = grown;
  }

 private:
  std::shared_ptr<char[]> block_;
  size_t size_ = 0;
};

// Reads the file open as `fd` from offset `from` to its end into `bytes`,
// in parts at once (each part touching its own pages), then on to its end
// should it have grown meanwhile. False with errno set.
bool ReadFileBytes(int fd, int64_t from, FileBytes& bytes);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_FILE_BYTES_H_
