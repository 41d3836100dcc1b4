// The reaction base file held under an exclusive advisory lock (flock) for
// one step: reading it at start, or checking and appending one record. Every
// copy of the program takes the lock for these steps, so none reads another's
// record half written and none cuts back bytes another one wrote. The file
// format does not change: readers that know nothing of the lock still read
// the file.
//
// Bytes after the last whole record (a record torn by a program that died
// while appending, or text an editor left there) are never dropped: before
// they are cut from the base they are appended to a side file beside it,
// named after the base with ".urwane" added, and synced.
#ifndef KOMPENDIUM_KB_BASE_FILE_LOCK_H_
#define KOMPENDIUM_KB_BASE_FILE_LOCK_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "kb/file_bytes.h"

namespace kompendium {

// A failed file call: the step in the program's words and the errno value
// (its cause in words: platform/system_error_text.h).
struct FileError {
  std::string step;
  int error = 0;
};

class LockedBaseFile {
 public:
  LockedBaseFile() = default;
  ~LockedBaseFile();
  LockedBaseFile(const LockedBaseFile&) = delete;
  LockedBaseFile& operator=(const LockedBaseFile&) = delete;

  enum class Mode {
    kRead,    // read and write when allowed, else read only; never created
    kAppend,  // read and write, appending; created when missing
  };
  // Opens `path` and waits for the exclusive lock. A file system without
  // locks is used unlocked. False with `error` set when the file cannot be
  // opened.
  bool Open(const std::filesystem::path& path, Mode mode, FileError& error);
  // Gives the lock back and closes the file.
  void Close();

  int fd() const { return fd_; }
  const std::filesystem::path& path() const { return path_; }
  bool writable() const { return writable_; }
  // False for a device or a pipe: nothing is read back or cut there.
  bool regular() const { return regular_; }

  // The current length; -1 with errno set on failure.
  int64_t Size() const;
  // Every byte from `offset` to the end into `bytes`; false with errno set.
  bool ReadFrom(int64_t offset, std::string& bytes) const;
  // The whole file into `bytes`, read in parts at once; false with errno
  // set.
  bool ReadAll(FileBytes& bytes) const;

 private:
  int fd_ = -1;
  bool writable_ = false;
  bool regular_ = false;
  std::filesystem::path path_;
};

// The side file that keeps the bytes cut from `base`.
std::filesystem::path TornBytesFile(const std::filesystem::path& base);

// Appends `tail`, the bytes of the locked file from `offset` to its end, to
// the side file and syncs it, then cuts the base back to `offset` and syncs
// it. False with `error` set when either step fails; the base is cut only
// after the side file holds the bytes.
bool MoveTailAside(const LockedBaseFile& file, int64_t offset,
                   std::string_view tail, FileError& error);

// The line (from 1) on which byte `offset` of `bytes` stands; a line ends at
// CR LF, a lone CR or a lone LF, as the item reader reads them.
long LineOfOffset(std::string_view bytes, size_t offset);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_BASE_FILE_LOCK_H_
