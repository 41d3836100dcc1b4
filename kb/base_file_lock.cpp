#include "kb/base_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "kb/parallel_parts.h"
#include "platform/file_appender.h"

namespace kompendium {

namespace fs = std::filesystem;

namespace {

// fsync, where EINVAL and EROFS mean a file that cannot be synced at all.
bool Sync(int fd) {
  return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

}  // namespace

LockedBaseFile::~LockedBaseFile() { Close(); }

void LockedBaseFile::Close() {
  if (fd_ >= 0) ::close(fd_);  // releases the lock
  fd_ = -1;
}

bool LockedBaseFile::Open(const fs::path& path, Mode mode, FileError& error) {
  path_ = path;
  if (mode == Mode::kAppend) {
    fd_ = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    writable_ = fd_ >= 0;
  } else {
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    writable_ = fd_ >= 0;
    if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
      fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
  }
  if (fd_ < 0) {
    error = {"otwarcie pliku", errno};
    return false;
  }
  struct stat info {};
  regular_ = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
  if (!regular_) return true;
  // Without lock support (some network file systems) the file is used as
  // readers that know nothing of the lock use it.
  while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
  return true;
}

int64_t LockedBaseFile::Size() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return -1;
  return regular_ ? static_cast<int64_t>(info.st_size) : 0;
}

bool LockedBaseFile::ReadFrom(int64_t offset, std::string& bytes) const {
  bytes.clear();
  if (!regular_) return true;
  // Straight into the string, sized from the file: a base of hundreds of
  // megabytes is read without the copies of a string growing by doubling.
  // The file may still grow while it is read (its writers append under
  // the lock, but a reader of another kind need not); then the string grows.
  struct stat st {};
  size_t expected = 0;
  if (::fstat(fd_, &st) == 0 && st.st_size > offset) {
    expected = static_cast<size_t>(st.st_size - offset);
  }
  size_t filled = 0;
  bytes.resize(expected + 1);
  for (;;) {
    if (filled == bytes.size()) bytes.resize(2 * bytes.size());
    const ssize_t n = ::pread(fd_, bytes.data() + filled, bytes.size() - filled,
                              offset + static_cast<int64_t>(filled));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      bytes.clear();
      return false;
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  bytes.resize(filled);
  return true;
}

namespace {

// Reads bytes[begin, end) from offset `begin` of the file: the number of
// bytes read (fewer at its end), or -1 with `error` set.
int64_t ReadRange(int fd, char* bytes, size_t begin, size_t end, int& error) {
  size_t filled = begin;
  while (filled < end) {
    const ssize_t n =
        ::pread(fd, bytes + filled, end - filled, static_cast<off_t>(filled));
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
constexpr size_t kReadPartBytes = size_t{8} << 20;

}  // namespace

bool LockedBaseFile::ReadAll(FileBytes& bytes) const {
  bytes = FileBytes();
  if (!regular_) return true;
  struct stat st {};
  size_t expected = 0;
  if (::fstat(fd_, &st) == 0 && st.st_size > 0) {
    expected = static_cast<size_t>(st.st_size);
  }
  // The size found, in parts at once; then on to the end one read after
  // another, as the file may have grown meanwhile (its writers append
  // under the lock, but a reader of another kind need not) or shrunk.
  FileBytes read(expected + 1);
  const size_t parts = PartCount(expected, kReadPartBytes);
  std::vector<int64_t> got(parts, 0);
  std::vector<int> errors(parts, 0);
  RunParts(parts, [&](size_t i) {
    got[i] = ReadRange(fd_, read.data(), PartBegin(expected, parts, i),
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
    if (static_cast<size_t>(got[i]) < want) {
      // The file ended early: what the parts behind read lies beyond it.
      break;
    }
  }
  for (;;) {
    if (filled == read.size()) read.Grow(2 * read.size());
    int error = 0;
    const int64_t n = ReadRange(fd_, read.data(), filled, read.size(), error);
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

fs::path TornBytesFile(const fs::path& base) {
  return fs::path(base.string() + ".urwane");
}

bool MoveTailAside(const LockedBaseFile& file, int64_t offset,
                   std::string_view tail, FileError& error) {
  const fs::path side = TornBytesFile(file.path());
  const int fd =
      ::open(side.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = {"otwarcie pliku *" + side.filename().string() + "*", errno};
    return false;
  }
  if (!WriteAll(fd, tail) || !Sync(fd)) {
    error = {"zapis pliku *" + side.filename().string() + "*", errno};
    ::close(fd);
    return false;
  }
  ::close(fd);
  if (!file.writable()) {
    error = {"skrocenie pliku", EACCES};
    return false;
  }
  if (::ftruncate(file.fd(), offset) != 0 || !Sync(file.fd())) {
    error = {"skrocenie pliku", errno};
    return false;
  }
  return true;
}

long LineOfOffset(std::string_view bytes, size_t offset) {
  long line = 1;
  const size_t end = std::min(offset, bytes.size());
  for (size_t i = 0; i < end; ++i) {
    if (bytes[i] == '\n') {
      ++line;
    } else if (bytes[i] == '\r') {
      ++line;
      if (i + 1 < end && bytes[i + 1] == '\n') ++i;
    }
  }
  return line;
}

}  // namespace kompendium
