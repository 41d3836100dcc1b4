#include "kb/reaction_base.h"

#include <cerrno>
#include <optional>
#include <string>

#include "kb/base_file_lock.h"
#include "kb/data_files.h"
#include "kb/insert_method.h"
#include "kb/item_reader.h"
#include "kb/kb_error.h"
#include "platform/text_encoding.h"

namespace kompendium {

namespace {

constexpr int kRecordItems = 5;

// Reads the whole file under its lock, so that a record another program is
// appending is never seen half written. The lock is given back before the
// records are inserted: their reports may wait for a key.
std::string ReadLocked(const std::string& name,
                       const std::filesystem::path& path) {
  LockedBaseFile file;
  FileError error;
  std::string bytes;
  if (!file.Open(path, LockedBaseFile::Mode::kRead, error) ||
      !file.ReadFrom(0, bytes)) {
    FailWith({"Nie mozna czytac pliku *" + name + "*."});
  }
  return bytes;
}

// A record cut off at the end of the file, as a program killed while
// appending leaves it: under the lock again, its bytes go to the side file
// unless another program has changed the end of the file meanwhile.
TornRecord MoveTornRecord(const std::string& name,
                          const std::filesystem::path& path,
                          std::string_view bytes, size_t start) {
  TornRecord torn{name,
                  LineOfOffset(bytes, start),
                  TornBytesFile(name).string(),
                  TornRecord::Fate::kMoved,
                  {}};
  const std::string_view tail = bytes.substr(start);
  LockedBaseFile file;
  std::string now;
  if (!file.Open(path, LockedBaseFile::Mode::kRead, torn.error)) {
    torn.fate = TornRecord::Fate::kNotMoved;
  } else if (!file.ReadFrom(static_cast<int64_t>(start), now)) {
    torn.fate = TornRecord::Fate::kNotMoved;
    torn.error = {"odczyt pliku", errno};
  } else if (now != tail) {
    torn.fate = TornRecord::Fate::kChangedMeanwhile;
  } else if (!MoveTailAside(file, static_cast<int64_t>(start), tail,
                            torn.error)) {
    torn.fate = TornRecord::Fate::kNotMoved;
  }
  return torn;
}

}  // namespace

void LoadReactionBase(KnowledgeBase& kb, LoadReporter& reporter) {
  const std::string& file = kb.ReactionBaseFile;
  const std::optional<std::filesystem::path> path =
      FindConfiguredFile(kb, file);
  if (!path) FailWith({"Nie ma pliku *" + file + "*."});
  kb.ReactionBasePath = *path;
  const DataFileText data = CheckedDataText(kb, file, ReadLocked(file, *path));
  kb.ReactionBaseEncoding = data.encoding;
  // Plain ASCII reads the same in every encoding, so its bytes cannot tell:
  // such a base is appended to in the substance list's encoding, and a new
  // method named from a UTF-8 list is stored rather than refused.
  if (!kb.FileEncoding && IsAsciiText(data.bytes)) {
    kb.ReactionBaseEncoding = kb.SubstanceListEncoding;
  }
  const std::string& bytes = data.bytes;
  // Items are read after a byte order mark; offsets into the file add it.
  ItemReader items(data.Text(), data.encoding);
  kb.ReactionBaseReadUpTo = static_cast<int64_t>(data.start);

  std::string s1, p, s2, description, separator;
  std::string* const fields[kRecordItems] = {&s1, &p, &s2, &description,
                                             &separator};
  for (long record = 1;; ++record) {
    const size_t start = data.start + items.position();
    for (int i = 0; i < kRecordItems; ++i) {
      if (!items.ReadText(*fields[i])) {
        if (i == 0) {
          FailPastEndOfFile(file,
                            "pozycji 1 z " + std::to_string(kRecordItems) +
                                " w rekordzie nr " + std::to_string(record));
        }
        reporter.Torn(MoveTornRecord(file, *path, bytes, start));
        return;
      }
      if (i == 0 && items.AtEnd()) {
        reporter.AbnormalEnd(s1);
        return;
      }
    }
    if (!IsRecordSeparator(separator)) {
      FailWith(
          {"Blad podczas ladowania bazy. Bledna struktura danych. "
           "Ostatnio sczytano:",
           "Sur1-produkt-Sur2-opis",
           "*" + s1 + "*" + p + "*" + s2 + "*" + description + "*"});
    }
    const InsertResult result = InsertMethod(kb, s1, p, s2, description);
    reporter.Inserted(kb, result, {s1, p, s2, description});
    if (IsFatal(result.outcome)) FailWith(FailureLines(kb, result));
    kb.ReactionBaseReadUpTo =
        static_cast<int64_t>(data.start + items.position());
    if (items.AtEnd()) return;
  }
}

}  // namespace kompendium
