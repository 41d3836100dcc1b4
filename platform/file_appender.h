// Appending bytes to a file of the user's, as a seam so that tests can
// record the appends or make them fail.
#ifndef KOMPENDIUM_PLATFORM_FILE_APPENDER_H_
#define KOMPENDIUM_PLATFORM_FILE_APPENDER_H_

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kompendium {

class FileAppender {
 public:
  virtual ~FileAppender() = default;
  // Appends `bytes` at the end of `file`, creating it when it is missing;
  // what is in the file already is never changed. The cause on failure
  // (system_error_text.h), nullopt on success.
  virtual std::optional<std::string> Append(const std::filesystem::path& file,
                                            std::string_view bytes) = 0;
};

// Opens the file for appending, writes and closes it on every call, so no
// file stays open between two appends.
class SystemFileAppender : public FileAppender {
 public:
  std::optional<std::string> Append(const std::filesystem::path& file,
                                    std::string_view bytes) override;
};

// A write call, as write(2); tests put a fault in here.
using WriteCall = std::function<ssize_t(int fd, const char* data, size_t size)>;

// Writes every byte to `fd` through `write` (write(2) when empty), again
// after an interrupted or short write; false with errno set when the system
// refuses.
bool WriteAll(int fd, std::string_view bytes, const WriteCall& write = {});

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_FILE_APPENDER_H_
