// Appending one new method to the reaction base file, in the form the loader
// reads back: the three names in double quotes separated by commas, the
// description in double quotes, the block character, each line ended by
// CR LF.
//
// The append holds the file's lock (base_file_lock.h) for the check and the
// write. Under the lock it first reads the records other programs appended
// since this one last read the file and hands them to the caller, which
// takes them into its tables; only then does the caller decide whether its
// own record is to be written. Nothing here touches a console: the result
// says what happened and the front end says it.
#ifndef KOMPENDIUM_KB_APPEND_RECORD_H_
#define KOMPENDIUM_KB_APPEND_RECORD_H_

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kb/base_file_lock.h"
#include "platform/file_appender.h"
#include "platform/text_encoding.h"

namespace kompendium {

struct MethodRecord {
  std::string s1;
  std::string p;
  std::string s2;
  std::string description;
  bool operator==(const MethodRecord&) const = default;
};

// The bytes of the three lines of one record as they are written in
// `encoding` (the texts are the program's UTF-8; each character must have a
// code there, see StorableText). The texts must not hold a double quote (the
// quoted form cannot carry one).
std::string ReactionRecordText(std::string_view s1, std::string_view p,
                               std::string_view s2,
                               std::string_view description,
                               TextEncoding encoding = TextEncoding::kCp437);

// The whole records at the start of `bytes` (five items each with a valid
// separator), decoded from `encoding`, and the offset just after the last of
// them. Whatever follows
// (a record cut off, a bad separator, a lone item) is left for the caller.
struct ScannedRecords {
  std::vector<MethodRecord> records;
  size_t end = 0;
};
ScannedRecords ScanRecords(std::string_view bytes,
                           TextEncoding encoding = TextEncoding::kCp437);

struct AppendSteps {
  // Takes one record another program appended, in file order.
  std::function<void(const MethodRecord&)> take_other;
  // Called after every such record was taken: true to write the own record.
  std::function<bool()> decide;
  // Empty for the real write(2).
  WriteCall write;
  // The file's encoding: the own record is written in it, and the records
  // of other programs are read in it.
  TextEncoding encoding = TextEncoding::kCp437;
};

enum class AppendStatus {
  kWritten,     // the record is at the end of the file and synced
  kNotWritten,  // decide said no; the file is as it was
  kFailed,      // a file call failed; what this append wrote is removed
};

// Bytes found after the last whole record and moved to the side file before
// the record was written.
struct MovedTail {
  long line = 0;
  std::filesystem::path side_file;
};

struct AppendResult {
  AppendStatus status = AppendStatus::kFailed;
  // The records other programs appended since the last read, in file order.
  std::vector<MethodRecord> others;
  std::optional<MovedTail> moved_tail;
  // For kFailed.
  FileError failure;
};

// Appends `record` to `file`, creating the file when it is missing.
// `read_up_to` is how far this program has read the file (the end of its
// last whole record; negative when it has not read it, which counts as
// read to its end); the bytes after it are read under the lock, and it is
// moved on past everything read and written. When the file does not end
// with a line end, CR LF (or the LF that completes a final CR) goes first;
// an old end-of-file mark (byte 26) at the end is dropped, since the loader
// stops reading there; any other bytes after the last whole record are moved
// to the side file first, since the record would run into them. The bytes go
// out and are synced before kWritten is returned; on a failed write or sync
// the file is cut back to its length before this record, under the lock, so
// no byte of another program is touched.
AppendResult AppendMethodLocked(const std::filesystem::path& file,
                                int64_t& read_up_to, const MethodRecord& record,
                                const AppendSteps& steps);

// The message of a failed append, naming the file and the cause.
std::vector<std::string> AppendFailureLines(const std::filesystem::path& file,
                                            const FileError& failure);

// What a front end says of bytes an append moved aside.
std::string MovedTailLine(const MovedTail& moved);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_APPEND_RECORD_H_
