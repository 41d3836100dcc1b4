/*
 * Holds an flock on an opened file from constructor to destructor, waiting as long as another
 * holder keeps it.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kompendium {

ExclusiveFileLock::ExclusiveFileLock(const std::filesystem::path& file,
                                     std::string& error) {
  error.clear();
  fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    error = std::strerror(errno);
    return;
  }
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    error = std::strerror(errno);
    ::close(fd_);
    // The destructor still runs after this return and must not close the descriptor again.
    fd_ = -1;
    return;
  }
}

ExclusiveFileLock::~ExclusiveFileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing gives the lock back
}

}  // namespace kompendium
