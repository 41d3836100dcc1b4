#include "kb/append_record.h"

#include <unistd.h>

#include <cerrno>

#include "kb/base_records.h"
#include "kb/item_reader.h"
#include "platform/file_appender.h"
#include "platform/system_error_text.h"

namespace kompendium {

namespace {

constexpr char kEndOfFileMark = '\x1A';
constexpr std::string_view kLineEnd = "\r\n";

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The bytes that must go before a record appended to a file whose last
// byte is `last` (none for an empty file).
std::string_view Separation(bool empty, char last) {
  if (empty || last == '\n') return {};
  if (last == '\r') return kLineEnd.substr(1);
  return kLineEnd;
}

AppendResult Failed(AppendResult result, const char* step, int error) {
  result.status = AppendStatus::kFailed;
  result.failure = {step, error};
  return result;
}

}  // namespace

std::string ReactionRecordText(std::string_view s1, std::string_view p,
                               std::string_view s2,
                               std::string_view description,
                               TextEncoding encoding) {
  std::string text = Quoted(s1) + "," + Quoted(p) + "," + Quoted(s2);
  text += kLineEnd;
  text += Quoted(description);
  text += kLineEnd;
  text += kRecordSeparator;
  text += kLineEnd;
  return EncodeText(text, encoding);
}

ScannedRecords ScanRecords(std::string_view bytes, TextEncoding encoding) {
  ScannedRecords scanned;
  ItemReader items(bytes, encoding);
  std::string item[kRecordItems];
  while (!items.AtEnd()) {
    for (std::string& field : item) {
      if (!items.ReadText(field)) return scanned;
    }
    if (!IsRecordSeparator(item[4])) return scanned;
    scanned.records.push_back({item[0], item[1], item[2], item[3]});
    scanned.end = items.position();
  }
  return scanned;
}

AppendResult AppendMethodLocked(const std::filesystem::path& file,
                                int64_t& read_up_to, const MethodRecord& record,
                                const AppendSteps& steps) {
  AppendResult result;
  LockedBaseFile base;
  if (!base.Open(file, LockedBaseFile::Mode::kAppend, result.failure)) {
    return result;
  }
  int64_t size = base.Size();
  if (size < 0)
    return Failed(std::move(result), "odczyt dlugosci pliku", errno);

  if (base.regular()) {
    // Nothing read yet (a negative mark) counts as all read. A file that
    // became shorter than what was read was changed by hand; only what
    // stands after its present end can be new.
    const int64_t from = read_up_to < 0 ? size : std::min(read_up_to, size);
    std::string fresh;
    if (!base.ReadFrom(from, fresh)) {
      return Failed(std::move(result), "odczyt konca pliku", errno);
    }
    ScannedRecords scanned = ScanRecords(fresh, steps.encoding);
    std::string_view tail = std::string_view(fresh).substr(scanned.end);
    int64_t tail_at = from + static_cast<int64_t>(scanned.end);
    // A lone end-of-file mark is dropped below; anything else after the last
    // whole record would run into the new one.
    auto stray = [](std::string_view t) {
      return !t.empty() && t != std::string_view(&kEndOfFileMark, 1);
    };
    std::string whole;
    if (stray(tail) || read_up_to > size) {
      if (!base.ReadFrom(0, whole)) {
        return Failed(std::move(result), "odczyt pliku", errno);
      }
      // The mark must end a record of the file as it stands. A file changed
      // in place (an editor, a copy over it) may have moved its records:
      // when its whole records now reach past the mark, or it became
      // shorter, what follows the last whole record of the whole file is
      // what would run into the new one, and no record after the mark can
      // be told to be another program's. Whole records that stop before the
      // mark mean a fault in what was read (a record spoiled by hand): the
      // mark is kept, and nothing before it is moved.
      const size_t text_start = std::string_view(whole).substr(0, 3) ==
                                        std::string_view("\xEF\xBB\xBF")
                                    ? 3
                                    : 0;
      const size_t whole_end =
          text_start + ScanRecords(std::string_view(whole).substr(text_start),
                                   steps.encoding)
                           .end;
      if (static_cast<int64_t>(whole_end) > tail_at ||
          (read_up_to > size && static_cast<int64_t>(whole_end) != tail_at)) {
        scanned.records.clear();
        tail_at = static_cast<int64_t>(whole_end);
        tail = std::string_view(whole).substr(whole_end);
      }
    }
    result.others = std::move(scanned.records);
    for (const MethodRecord& other : result.others) {
      if (steps.take_other) steps.take_other(other);
    }
    read_up_to = tail_at;
    if (stray(tail)) {
      if (!MoveTailAside(base, tail_at, tail, result.failure)) {
        result.status = AppendStatus::kFailed;
        return result;
      }
      result.moved_tail =
          MovedTail{LineOfOffset(whole, static_cast<size_t>(tail_at)),
                    TornBytesFile(file)};
      size = tail_at;
    }
  }

  if (steps.decide && !steps.decide()) {
    result.status = AppendStatus::kNotWritten;
    return result;
  }

  char last = '\0';
  auto read_last = [&] {
    return !base.regular() || size == 0 ||
           ::pread(base.fd(), &last, 1, size - 1) == 1;
  };
  if (!read_last())
    return Failed(std::move(result), "odczyt konca pliku", errno);
  // Cutting the mark off cannot lose data: the loader never reads past it.
  if (base.regular() && size > 0 && last == kEndOfFileMark) {
    --size;
    if (::ftruncate(base.fd(), size) != 0 || !read_last()) {
      return Failed(std::move(result), "usuniecie znaku konca pliku", errno);
    }
    read_up_to = std::min(read_up_to, size);
  }
  std::string bytes(Separation(size == 0, last));
  bytes += ReactionRecordText(record.s1, record.p, record.s2,
                              record.description, steps.encoding);
  const char* step = nullptr;
  int error = 0;
  if (!WriteAll(base.fd(), bytes, steps.write)) {
    step = "zapis";
    error = errno;
  } else if (::fsync(base.fd()) != 0 && errno != EINVAL && errno != EROFS) {
    // EINVAL and EROFS here mean a file that cannot be synced at all.
    step = "zapis na dysk";
    error = errno;
  }
  if (step != nullptr) {
    // Only this record's own bytes go: the lock kept every other program
    // from appending since `size` was taken.
    if (base.regular() && ::ftruncate(base.fd(), size) == 0) {
      ::fsync(base.fd());
    }
    return Failed(std::move(result), step, error);
  }
  read_up_to = size + static_cast<int64_t>(bytes.size());
  result.status = AppendStatus::kWritten;
  return result;
}

std::vector<std::string> AppendFailureLines(const std::filesystem::path& file,
                                            const FileError& failure) {
  return {"Nie mozna dopisac nowej metody do pliku *" + file.string() + "*",
          failure.step + ": " + SystemErrorText(failure.error) + ".",
          "Metoda nie zostala zapisana w pliku."};
}

std::string MovedTailLine(const MovedTail& moved) {
  return "Niepelny koniec pliku bazy od wiersza " + std::to_string(moved.line) +
         " przeniesiono do pliku *" + moved.side_file.filename().string() +
         "*.";
}

}  // namespace kompendium
