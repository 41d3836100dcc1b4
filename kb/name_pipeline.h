// FindNames for a long run of records, with the cache misses of many
// lookups overlapping instead of following each other: in a base of a
// million records the name tables are far larger than the cache, and a
// lookup one record at a time waits for memory two or three times.
//
// A pipeline: when the names of record k are added, their hashes are
// computed (their bytes are at hand) and the slots where their lookups
// begin are fetched (a slot holds its name, name_index.h); and record
// k - kLookAhead is looked up and handed to `done`. The results, and their
// order, are those of FindNames one record at a time.
#ifndef KOMPENDIUM_KB_NAME_PIPELINE_H_
#define KOMPENDIUM_KB_NAME_PIPELINE_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "kb/insert_method.h"
#include "kb/knowledge_base.h"

namespace kompendium {

// Done is called as done(k, result, names) for record k = 0, 1, 2, ... in
// order; `names` are the views given to Add, which must stay valid until
// then.
template <typename Done>
class NamePipeline {
 public:
  NamePipeline(const KnowledgeBase& kb, Done done) : kb_(kb), done_(done) {}

  // The names of the next record: first substrate, product, second
  // substrate.
  void Add(const std::array<std::string_view, 3>& names) {
    const size_t k = added_++;
    Stage& stage = ring_[k % kRing];
    stage.names = names;
    for (int i = 0; i < 3; ++i) {
      stage.hashes[i] = NameIndex::Hash(names[i]);
      kb_.MainIndex.PrefetchSlot(stage.hashes[i]);
    }
    kb_.AuxIndex.PrefetchSlot(stage.hashes[2]);
    if (k >= kLookAhead) Look(k - kLookAhead);
  }

  // Looks up the records still in the pipeline.
  void Finish() {
    for (size_t k = added_ > kLookAhead ? added_ - kLookAhead : 0; k < added_;
         ++k) {
      Look(k);
    }
  }

 private:
  // How many records ahead the lookups fetch: far enough for a cache miss
  // to finish meanwhile, near enough for the fetched lines to stay.
  static constexpr size_t kLookAhead = 16;
  static constexpr size_t kRing = kLookAhead + 1;
  struct Stage {
    std::array<std::string_view, 3> names;
    std::array<uint64_t, 3> hashes;
  };

  void Look(size_t k) {
    const Stage& stage = ring_[k % kRing];
    done_(k,
          FindNames(kb_, {stage.names[0], stage.hashes[0]},
                    {stage.names[1], stage.hashes[1]},
                    {stage.names[2], stage.hashes[2]}),
          stage.names);
  }

  const KnowledgeBase& kb_;
  Done done_;
  size_t added_ = 0;
  std::array<Stage, kRing> ring_{};
};

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_NAME_PIPELINE_H_
