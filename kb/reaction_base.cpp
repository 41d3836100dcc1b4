#include "kb/reaction_base.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "kb/base_file_lock.h"
#include "kb/base_records.h"
#include "kb/data_files.h"
#include "kb/insert_method.h"
#include "kb/insertion_batch.h"
#include "kb/item_reader.h"
#include "kb/kb_error.h"
#include "kb/parallel_parts.h"
#include "kb/part_array.h"
#include "kb/store_into_empty_table.h"
#include "platform/text_encoding.h"

namespace kompendium {

namespace {

// Reads the whole file under its lock, so that a record another program is
// appending is never seen half written. The lock is given back before the
// records are inserted: their reports may wait for a key.
FileBytes ReadLocked(const std::string& name,
                     const std::filesystem::path& path) {
  LockedBaseFile file;
  FileError error;
  FileBytes bytes;
  if (!file.Open(path, LockedBaseFile::Mode::kRead, error) ||
      !file.ReadAll(bytes)) {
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
  DataFileText data =
      CheckedDataText(kb, file, ReadLocked(file, *path), CutEnd::kTornRecord);
  kb.ReactionBaseEncoding = data.encoding;
  // Plain ASCII reads the same in every encoding, so its bytes cannot tell:
  // such a base is appended to in the substance list's encoding, and a new
  // method named from a UTF-8 list is stored rather than refused.
  if (!kb.FileEncoding && data.ascii) {
    kb.ReactionBaseEncoding = kb.SubstanceListEncoding;
  }
  // The descriptions are kept where they lie in the file's text: the
  // table adopts it, and the records are read from its copy.
  const std::string_view bytes = kb.Descriptions.Adopt(data.bytes);
  // Items are read after a byte order mark; offsets into the file add it.
  ItemReader items = ItemReader::OfText(
      bytes.substr(data.start, data.end - data.start), data.encoding);
  kb.ReactionBaseReadUpTo = static_cast<int64_t>(data.start);

  const BaseRecords read =
      ReadBaseRecords(kb, items, RecordParts(items.size()));

  // The records whose names were all found, as one batch, made in the
  // records' parts at once: first how many each part gives, then the items.
  const size_t parts = read.records.part_count();
  std::vector<size_t> first_item(parts + 1, 0);
  auto found = [](const BaseRecords::Record& r) {
    return r.found.outcome == InsertOutcome::kStored;
  };
  RunParts(parts, [&](size_t i) {
    const std::vector<BaseRecords::Record>& part = read.records.part(i);
    first_item[i + 1] =
        static_cast<size_t>(std::count_if(part.begin(), part.end(), found));
  });
  for (size_t i = 0; i < parts; ++i) first_item[i + 1] += first_item[i];
  PartArray<BatchItem> batch_items =
      PartArray<BatchItem>::Unset(first_item[parts]);
  RunParts(parts, [&](size_t i) {
    size_t at = first_item[i];
    for (const BaseRecords::Record& r : read.records.part(i)) {
      if (!found(r)) continue;
      batch_items.Set(at++, BatchItem{r.found.s1, r.found.p, r.found.s2,
                                      kb.DescriptionToUse, r.description});
    }
  });
  // At once when every record is stored or names a substance that is not
  // there: then no report needs to see the table as it was at its record.
  // A record already present, or one that stops the loading, has its cell
  // shown as it stood at that moment, so then the records go in one by one.
  // Into an empty table, records that all go in are stored in one pass;
  // otherwise the batch works out each one's outcome first.
  const bool stored_all = StoreIntoEmptyTable(kb, batch_items);
  std::optional<InsertionBatch> batch;
  if (!stored_all) batch.emplace(kb, batch_items);
  const bool at_once =
      stored_all || (kb.DescriptionToUse == -1 &&
                     batch->first_fatal() == batch_items.size() &&
                     batch->present_count() == 0);
  if (at_once && !stored_all) batch->Apply(kb);

  size_t next_item = 0;
  StoredRunReport stored_run(reporter, kb);
  for (size_t part = 0; part < parts; ++part) {
    const std::vector<BaseRecords::Record>& records = read.records.part(part);
    // A part whose every record was stored at once has nothing to report
    // record by record (a batch stored at once holds no other outcome).
    if (at_once && !records.empty() &&
        first_item[part + 1] - first_item[part] == records.size()) {
      stored_run.Add(records.size());
      next_item += records.size();
      kb.ReactionBaseReadUpTo =
          static_cast<int64_t>(data.start + records.back().end);
      continue;
    }
    for (const BaseRecords::Record& r : records) {
      InsertResult result = r.found;
      if (result.outcome == InsertOutcome::kStored) {
        if (!at_once) {
          result = InsertMethodCodes(kb, r.found.s1, r.found.p, r.found.s2,
                                     r.description);
        } else if (!stored_all) {
          result = batch->results()[next_item];
        }
        ++next_item;
        if (at_once && result.outcome == InsertOutcome::kStored) {
          stored_run.Add();
        } else {
          stored_run.Report();
          reporter.Inserted(kb, result,
                            ReportedMethod(kb, result, result.s1, result.p,
                                           result.s2, r.description));
        }
      } else {
        stored_run.Report();
        const std::array<std::string, 3>& names =
            read.missing_names[static_cast<size_t>(r.names)];
        reporter.Inserted(kb, result,
                          {names[0], names[1], names[2], r.description});
      }
      if (IsFatal(result.outcome)) {
        // The record begins where the one before it ended.
        FailWith(FailureLines(kb, result),
                 static_cast<int>(LineOfOffset(
                     bytes, static_cast<size_t>(kb.ReactionBaseReadUpTo))),
                 file);
      }
      kb.ReactionBaseReadUpTo = static_cast<int64_t>(data.start + r.end);
    }
  }
  stored_run.Report();

  switch (read.end) {
    case BaseRecords::End::kEndOfData:
      return;
    case BaseRecords::End::kPastEnd:
      FailPastEndOfFile(file, "pozycji 1 z " + std::to_string(kRecordItems) +
                                  " w rekordzie nr " +
                                  std::to_string(read.record));
    case BaseRecords::End::kAbnormalEnd:
      reporter.AbnormalEnd(read.last[0]);
      return;
    case BaseRecords::End::kTorn:
      if (read.torn_start == 0) {
        reporter.Torn({file,
                       LineOfOffset(bytes, data.start),
                       TornBytesFile(file).string(),
                       TornRecord::Fate::kOnlyRecord,
                       {}});
        return;
      }
      reporter.Torn(
          MoveTornRecord(file, *path, bytes, data.start + read.torn_start));
      return;
    case BaseRecords::End::kBadSeparator:
      FailWith(
          {"Blad podczas ladowania bazy. Bledna struktura danych. "
           "Ostatnio sczytano:",
           "Sur1-produkt-Sur2-opis",
           "*" + read.last[0] + "*" + read.last[1] + "*" + read.last[2] + "*" +
               read.last[3] + "*"});
  }
}

}  // namespace kompendium
