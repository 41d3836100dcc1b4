#include "kb/base_records.h"

#include <algorithm>

namespace kompendium {

namespace {

constexpr int kRecordItems = 5;

// How many records ahead the lookups fetch: far enough for a cache miss
// to finish meanwhile, near enough for the fetched lines to stay.
constexpr size_t kLookAhead = 16;

// Looks up the names of the records as they are read, in a pipeline: when
// record k has been read, its hashes are computed (its bytes are at hand)
// and the slots where its lookups begin are fetched, the first candidate
// name's bytes of record k - kLookAhead are fetched, and record
// k - 2 * kLookAhead is looked up; so the cache misses of many lookups
// overlap instead of following each other. The results are those of
// FindNames one record at a time.
class NamePipeline {
 public:
  NamePipeline(const KnowledgeBase& kb, BaseRecords& read)
      : kb_(kb), read_(read) {}

  // Record `k` (the last one in read_.records) has the names `names`.
  void Read(size_t k, const std::array<std::string_view, 3>& names) {
    Stage& stage = ring_[k % kRing];
    stage.names = names;
    for (int i = 0; i < 3; ++i) {
      stage.hashes[i] = NameIndex::Hash(names[i]);
      kb_.MainIndex.PrefetchSlot(stage.hashes[i]);
    }
    kb_.AuxIndex.PrefetchSlot(stage.hashes[2]);
    if (k >= kLookAhead) Fetch(k - kLookAhead);
    if (k >= 2 * kLookAhead) Look(k - 2 * kLookAhead);
  }

  // Looks up the records not looked up yet, after the last of `n`.
  void Finish(size_t n) {
    for (size_t k = n > kLookAhead ? n - kLookAhead : 0; k < n; ++k) {
      Fetch(k);
    }
    for (size_t k = n > 2 * kLookAhead ? n - 2 * kLookAhead : 0; k < n; ++k) {
      Look(k);
    }
  }

 private:
  static constexpr size_t kRing = 2 * kLookAhead + 1;
  struct Stage {
    std::array<std::string_view, 3> names;
    std::array<uint64_t, 3> hashes;
  };

  void Fetch(size_t k) const {
    const Stage& stage = ring_[k % kRing];
    for (int i = 0; i < 3; ++i) kb_.MainIndex.PrefetchName(stage.hashes[i]);
    kb_.AuxIndex.PrefetchName(stage.hashes[2]);
  }
  void Look(size_t k) {
    const Stage& stage = ring_[k % kRing];
    BaseRecords::Record& record = read_.records[k];
    record.found = FindNames(kb_, {stage.names[0], stage.hashes[0]},
                             {stage.names[1], stage.hashes[1]},
                             {stage.names[2], stage.hashes[2]});
    if (record.found.outcome != InsertOutcome::kStored) {
      record.names = static_cast<int32_t>(read_.missing_names.size());
      read_.missing_names.push_back({std::string(stage.names[0]),
                                     std::string(stage.names[1]),
                                     std::string(stage.names[2])});
    }
  }

  const KnowledgeBase& kb_;
  BaseRecords& read_;
  std::array<Stage, kRing> ring_{};
};

}  // namespace

BaseRecords ReadBaseRecords(const KnowledgeBase& kb, ItemReader& items) {
  BaseRecords read;
  NamePipeline names(kb, read);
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
    BaseRecords::Record r;
    r.description = kept(item[3]);
    r.end = items.position();
    read.records.push_back(r);
    names.Read(read.records.size() - 1,
               {kept(item[0]), kept(item[1]), kept(item[2])});
    if (items.AtEnd()) break;
  }
  names.Finish(read.records.size());
  return read;
}

}  // namespace kompendium
