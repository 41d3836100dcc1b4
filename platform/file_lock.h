// An exclusive advisory lock (flock) on a file for the life of the object,
// so that programs that change the same file take turns. Readers that know
// nothing of it are not held up.
#ifndef KOMPENDIUM_PLATFORM_FILE_LOCK_H_
#define KOMPENDIUM_PLATFORM_FILE_LOCK_H_

#include <filesystem>
#include <string>

namespace kompendium {

class ExclusiveFileLock {
 public:
  // Waits until the lock on `file` is held. `error` (empty on success) says
  // why the file could not be opened or locked.
  ExclusiveFileLock(const std::filesystem::path& file, std::string& error);
  ~ExclusiveFileLock();
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_FILE_LOCK_H_
