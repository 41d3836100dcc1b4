#include "kb/append_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kb/item_reader.h"
#include "kb/kb_error.h"
#include "platform/file_appender.h"
#include "platform/system_error_text.h"

namespace kompendium {

namespace {

constexpr char kEndOfFileMark = '\x1A';
constexpr std::string_view kLineEnd = "\r\n";

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

[[noreturn]] void FailAppend(const std::filesystem::path& file,
                             const char* step, int error) {
  FailWith({"Nie mozna dopisac nowej metody do pliku *" + file.string() + "*",
            std::string(step) + ": " + SystemErrorText(error) + ".",
            "Metoda nie zostala zapisana w pliku."});
}

// The bytes that must go before a record appended to a file whose last
// byte is `last` (none for an empty file).
std::string_view Separation(bool empty, char last) {
  if (empty || last == '\n') return {};
  if (last == '\r') return kLineEnd.substr(1);
  return kLineEnd;
}

}  // namespace

std::string ReactionRecordText(std::string_view s1, std::string_view p,
                               std::string_view s2,
                               std::string_view description) {
  std::string text = Quoted(s1) + "," + Quoted(p) + "," + Quoted(s2);
  text += kLineEnd;
  text += Quoted(description);
  text += kLineEnd;
  text += kRecordSeparator;
  text += kLineEnd;
  return text;
}

void AppendReactionRecord(const std::filesystem::path& file,
                          std::string_view s1, std::string_view p,
                          std::string_view s2, std::string_view description) {
  // Read access too: the last byte decides whether a line end goes first.
  const int fd =
      ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) FailAppend(file, "otwarcie pliku", errno);

  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    FailAppend(file, "odczyt dlugosci pliku", error);
  }
  const bool regular = S_ISREG(info.st_mode);
  const off_t old_size = regular ? info.st_size : 0;
  off_t size = old_size;
  char last = '\0';
  auto read_last = [&]() {
    return size == 0 || ::pread(fd, &last, 1, size - 1) == 1;
  };
  if (regular && !read_last()) {
    const int error = errno;
    ::close(fd);
    FailAppend(file, "odczyt konca pliku", error);
  }
  // Cutting the mark off cannot lose data: the loader never reads past it.
  if (regular && size > 0 && last == kEndOfFileMark) {
    --size;
    if (::ftruncate(fd, size) != 0 || !read_last()) {
      const int error = errno;
      ::close(fd);
      FailAppend(file, "usuniecie znaku konca pliku", error);
    }
  }

  std::string bytes(Separation(size == 0, last));
  bytes += ReactionRecordText(s1, p, s2, description);
  const char* step = nullptr;
  int error = 0;
  if (!WriteAll(fd, bytes)) {
    step = "zapis";
    error = errno;
  } else if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    // EINVAL and EROFS here mean a file that cannot be synced at all.
    step = "zapis na dysk";
    error = errno;
  }
  if (step != nullptr && regular) {
    // Best effort: leave the file as it was before the call.
    if (::ftruncate(fd, size) == 0 && size != old_size) {
      WriteAll(fd, std::string_view(&kEndOfFileMark, 1));
    }
  }
  if (::close(fd) != 0 && step == nullptr) {
    step = "zamkniecie pliku";
    error = errno;
  }
  if (step != nullptr) FailAppend(file, step, error);
}

}  // namespace kompendium
