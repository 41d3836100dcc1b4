#include "kb/base_records.h"

#include <algorithm>
#include <utility>

#include "kb/name_pipeline.h"
#include "kb/parallel_parts.h"
#include "kb/record_parts.h"

namespace kompendium {

namespace {

// A stretch of the text read as records: from `start`, up to the first
// record that ends at or behind `limit`. Its record numbers count from its
// own first record, its records' `names` from its own first missing name.
struct Part {
  size_t start = 0;
  size_t limit = 0;
  std::vector<BaseRecords::Record> records;
  std::vector<std::array<std::string, 3>> missing_names;
  std::deque<std::string> decoded;
  BaseRecords::End end = BaseRecords::End::kEndOfData;
  long record = 0;
  size_t torn_start = 0;
  std::array<std::string, 4> last;
  // Stopped by reaching `limit`, not by the end of the data or a record
  // that ends the reading.
  bool reached_limit = false;
  // Behind its last record.
  size_t stop = 0;
};

void ReadPart(const KnowledgeBase& kb, ItemReader items, Part& read) {
  items.Seek(read.start);
  read.stop = read.start;
  NamePipeline names(kb, [&read](size_t k, const InsertResult& found,
                                 const std::array<std::string_view, 3>& n) {
    BaseRecords::Record& record = read.records[k];
    record.found = found;
    if (found.outcome != InsertOutcome::kStored) {
      record.names = static_cast<int32_t>(read.missing_names.size());
      read.missing_names.push_back(
          {std::string(n[0]), std::string(n[1]), std::string(n[2])});
    }
  });
  // Most records end in the same separator, so the bytes of the last good
  // one are judged once (the empty item, as it starts, is good).
  std::string_view good_separator;
  std::array<std::string_view, kRecordItems> item;
  auto kept = [&](std::string_view raw) {
    return items.Kept(raw, read.decoded);
  };
  auto text = [&](std::string_view raw) {
    return items.NeedsDecoding(raw) ? items.Decoded(raw) : std::string(raw);
  };
  for (long record = 1;; ++record) {
    if (record == 2) {
      read.records.reserve(RecordsToReserve(
          items.position() - read.start,
          read.limit > read.start ? read.limit - read.start : 0));
    }
    const size_t start = items.position();
    bool whole = true;
    for (int i = 0; i < kRecordItems && whole; ++i) {
      if (!items.ReadRaw(item[i])) {
        read.record = record;
        read.end =
            i == 0 ? BaseRecords::End::kPastEnd : BaseRecords::End::kTorn;
        read.torn_start = start;
        whole = false;
      } else if (i == 0 && items.AtEnd()) {
        read.end = BaseRecords::End::kAbnormalEnd;
        read.last[0] = text(item[0]);
        whole = false;
      }
    }
    if (!whole) break;
    if (item[4] == good_separator || IsRecordSeparator(text(item[4]))) {
      good_separator = item[4];
    } else {
      read.end = BaseRecords::End::kBadSeparator;
      read.record = record;
      for (int i = 0; i < 4; ++i) read.last[i] = text(item[i]);
      break;
    }
    BaseRecords::Record r;
    r.description = kept(item[3]);
    r.end = items.position();
    read.records.push_back(r);
    names.Add({kept(item[0]), kept(item[1]), kept(item[2])});
    read.stop = r.end;
    if (items.AtEnd()) break;
    if (r.end >= read.limit) {
      read.reached_limit = true;
      break;
    }
  }
  names.Finish();
}

// The parts' records, names and stores as one result, with the record
// numbers and the names' places counted over all of them. The records stay
// in their parts.
BaseRecords Joined(std::vector<Part*>& kept) {
  BaseRecords joined;
  std::vector<int32_t> first_names(kept.size(), 0);
  for (size_t i = 1; i < kept.size(); ++i) {
    first_names[i] = first_names[i - 1] +
                     static_cast<int32_t>(kept[i - 1]->missing_names.size());
  }
  RunParts(kept.size(), [&](size_t i) {
    if (first_names[i] == 0 || kept[i]->missing_names.empty()) return;
    for (BaseRecords::Record& record : kept[i]->records) {
      if (record.names >= 0) record.names += first_names[i];
    }
  });
  // Room for every part's store first: a vector that grows may copy a
  // deque instead of moving it (its move may throw), which would leave the
  // records' views on the copies' originals.
  joined.decoded.reserve(kept.size());
  long records_before = 0;
  for (size_t i = 0; i < kept.size(); ++i) {
    Part& part = *kept[i];
    if (i + 1 == kept.size()) {
      joined.end = part.end;
      // (0 when no record ended the reading.)
      joined.record = part.record == 0 ? 0 : part.record + records_before;
      joined.torn_start = part.torn_start;
      joined.last = part.last;
    }
    records_before += static_cast<long>(part.records.size());
    joined.records.Append(std::move(part.records));
    for (std::array<std::string, 3>& names : part.missing_names) {
      joined.missing_names.push_back(std::move(names));
    }
    joined.decoded.push_back(std::move(part.decoded));
  }
  return joined;
}

}  // namespace

BaseRecords ReadBaseRecords(const KnowledgeBase& kb, const ItemReader& items,
                            size_t parts) {
  std::vector<Part> guessed;
  std::vector<Part*> kept =
      ReadInRecordParts(items.data(), items.position(), parts, guessed,
                        [&](Part& part) { ReadPart(kb, items, part); });
  return Joined(kept);
}

}  // namespace kompendium
