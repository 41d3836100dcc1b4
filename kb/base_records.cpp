#include "kb/base_records.h"

#include <algorithm>

#include "kb/name_pipeline.h"

namespace kompendium {

namespace {}  // namespace

BaseRecords ReadBaseRecords(const KnowledgeBase& kb, ItemReader& items) {
  BaseRecords read;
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
      // Room for as many records as are the size of the first one in the
      // rest of the data, and a little more, so that the arrays seldom move.
      const size_t first = std::max<size_t>(1, items.position());
      const size_t guess = items.size() / first + items.size() / (4 * first);
      read.records.reserve(guess + 16);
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
    if (items.AtEnd()) break;
  }
  names.Finish();
  return read;
}

}  // namespace kompendium
