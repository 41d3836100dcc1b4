/*
 * Appends bytes to a file in one open, write and close, turning the first failure into a text;
 * WriteAll repeats the write until nothing is left.
 */
#include "platform/file_appender.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system_error_text.h"

namespace kompendium {

bool WriteAll(int fd, std::string_view bytes, const WriteCall& write) {
  while (!bytes.empty()) {
    const ssize_t n = write ? write(fd, bytes.data(), bytes.size())
                            : ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so one is supplied for the caller to report.
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::optional<std::string> SystemFileAppender::Append(
    const std::filesystem::path& file, std::string_view bytes) {
  const int fd =
      ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return SystemErrorText(errno);
  const bool written = WriteAll(fd, bytes);
  // Saved at once, because close may overwrite errno.
  const int write_error = errno;
  // A failed close can be the first report of a failed write.
  if (::close(fd) != 0 && written) return SystemErrorText(errno);
  if (!written) return SystemErrorText(write_error);
  return std::nullopt;
}

}  // namespace kompendium
