#include "kb/file_bytes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "kb/parallel_parts.h"

namespace kompendium {

namespace {

// Reads bytes[begin, end) from offset `from` + `begin` of the file: the
// number of bytes read (fewer at its end), or -1 with `error` set.
int64_t ReadRange(int fd, int64_t from, char* bytes, size_t begin, size_t end,
                  int& error) {
  size_t filled = begin;
  while (filled < end) {
    const ssize_t n =
        ::pread(fd, bytes + filled, end - filled,
                static_cast<off_t>(from) + static_cast<off_t>(filled));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      return -1;
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(filled - begin);
}

// Parts of at least this many bytes are read at once.
constexpr size_t kReadPartBytes = size_t{1} << 18;

}  // namespace

bool ReadFileBytes(int fd, int64_t from, FileBytes& bytes) {
  struct stat st {};
  size_t expected = 0;
  if (::fstat(fd, &st) == 0 && st.st_size > from) {
    expected = static_cast<size_t>(st.st_size - from);
  }
  // The size found, in parts at once; then on to the end one read after
  // another, as the file may have grown meanwhile or shrunk.
  FileBytes read(expected + 1);
  const size_t parts = PartCount(expected, kReadPartBytes);
  std::vector<int64_t> got(parts, 0);
  std::vector<int> errors(parts, 0);
  RunParts(parts, [&](size_t i) {
    got[i] = ReadRange(fd, from, read.data(), PartBegin(expected, parts, i),
                       PartBegin(expected, parts, i + 1), errors[i]);
  });
  size_t filled = 0;
  for (size_t i = 0; i < parts; ++i) {
    if (got[i] < 0) {
      errno = errors[i];
      return false;
    }
    const size_t want =
        PartBegin(expected, parts, i + 1) - PartBegin(expected, parts, i);
    filled += static_cast<size_t>(got[i]);
    // A part cut short: the file ended there, what the parts behind read
    // lies beyond it.
    if (static_cast<size_t>(got[i]) < want) break;
  }
  for (;;) {
    if (filled == read.size()) read.Grow(2 * read.size());
    int error = 0;
    const int64_t n =
        ReadRange(fd, from, read.data(), filled, read.size(), error);
    if (n < 0) {
      errno = error;
      return false;
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  read.Truncate(filled);
  bytes = read;
  return true;
}

}  // namespace kompendium
