#include "kb/base_records.h"

#include <algorithm>

namespace kompendium {

namespace {

constexpr int kRecordItems = 5;

// How many records ahead the lookups fetch: far enough for a cache miss
// to finish meanwhile, near enough for the fetched lines to stay.
constexpr size_t kLookAhead = 16;

// Looks up the names of every record, in a pipeline over the records: the
// slots of record k + 2 * kLookAhead are fetched, the first candidate
// name's bytes of record k + kLookAhead, and record k is looked up, so
// that the cache misses of many lookups overlap instead of following each
// other. The results are those of FindNames one record at a time.
void FindAllNames(const KnowledgeBase& kb,
                  const std::vector<std::array<std::string_view, 3>>& names,
                  BaseRecords& read) {
  const size_t n = names.size();
  constexpr size_t kRing = 4 * kLookAhead;
  std::array<std::array<uint64_t, 3>, kRing> hashes{};
  for (size_t k = 0; k < n + 2 * kLookAhead; ++k) {
    if (k < n) {
      std::array<uint64_t, 3>& h = hashes[k % kRing];
      for (int i = 0; i < 3; ++i) {
        h[i] = NameIndex::Hash(names[k][i]);
        kb.MainIndex.PrefetchSlot(h[i]);
      }
      kb.AuxIndex.PrefetchSlot(h[2]);
    }
    if (k >= kLookAhead && k - kLookAhead < n) {
      const std::array<uint64_t, 3>& h = hashes[(k - kLookAhead) % kRing];
      for (int i = 0; i < 3; ++i) kb.MainIndex.PrefetchName(h[i]);
      kb.AuxIndex.PrefetchName(h[2]);
    }
    if (k >= 2 * kLookAhead) {
      const size_t r = k - 2 * kLookAhead;
      const std::array<uint64_t, 3>& h = hashes[r % kRing];
      BaseRecords::Record& record = read.records[r];
      record.found = FindNames(kb, {names[r][0], h[0]}, {names[r][1], h[1]},
                               {names[r][2], h[2]});
      if (record.found.outcome != InsertOutcome::kStored) {
        record.names = static_cast<int32_t>(read.missing_names.size());
        read.missing_names.push_back({std::string(names[r][0]),
                                      std::string(names[r][1]),
                                      std::string(names[r][2])});
      }
    }
  }
}

}  // namespace

BaseRecords ReadBaseRecords(const KnowledgeBase& kb, ItemReader& items) {
  BaseRecords read;
  std::vector<std::array<std::string_view, 3>> names;
  // The separator is decoded into this; other decoded items are kept.
  std::string separator;
  std::array<std::string_view, kRecordItems> item;
  auto kept = [&](std::string_view raw) -> std::string_view {
    if (!items.NeedsDecoding(raw)) return raw;
    read.decoded.push_back(items.Decoded(raw));
    return read.decoded.back();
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
      names.reserve(guess + 16);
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
    separator = text(item[4]);
    if (!IsRecordSeparator(separator)) {
      read.end = BaseRecords::End::kBadSeparator;
      read.record = record;
      for (int i = 0; i < 4; ++i) read.last[i] = text(item[i]);
      break;
    }
    names.push_back({kept(item[0]), kept(item[1]), kept(item[2])});
    BaseRecords::Record r;
    r.description = kept(item[3]);
    r.end = items.position();
    read.records.push_back(r);
    if (items.AtEnd()) break;
  }
  FindAllNames(kb, names, read);
  return read;
}

}  // namespace kompendium
