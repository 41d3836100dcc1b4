#include "kb/base_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
  FileBytes read;
  if (!ReadFileBytes(fd_, offset, read)) return false;
  bytes.assign(read.view());
  return true;
}

bool LockedBaseFile::ReadAll(FileBytes& bytes) const {
  bytes = FileBytes();
  return !regular_ || ReadFileBytes(fd_, 0, bytes);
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
  // The side file is written under the base's lock too, so its size now is
  // where this move's bytes begin: a failed write takes back only those.
  struct stat before {};
  const bool sized = ::fstat(fd, &before) == 0;
  if (!WriteAll(fd, tail) || !Sync(fd)) {
    error = {"zapis pliku *" + side.filename().string() + "*", errno};
    if (sized && ::ftruncate(fd, before.st_size) == 0) Sync(fd);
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
