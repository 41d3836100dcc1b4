// Finds a name's first index among the loaded names, as a search from index 1
// upward would: the first listing of a name wins, later ones are not
// recorded.
//
// Flat, for the loading of large bases: a single open-addressing table
// (linear probing, power-of-two size, at most half full, or three quarters
// while small enough for the cache to hold it) holds for each
// name its hash, its index and its bytes. A lookup hashes the name once and
// probes neighbouring slots of one array, comparing the stored hash before
// any bytes; nothing is allocated per name beyond the table's own growth by
// doubling.
//
// A slot is one cache line and holds a name of up to kInlineBytes bytes
// itself (most names are shorter), so that a lookup in a table far larger
// than the cache waits for memory once, not once for the slot and again for
// the name's bytes elsewhere. A longer name's slot says where its bytes
// lie: Add copies them into the index's own arena, AddKept records them
// where they lie, in a name table (name_table.h), so that a loaded name is
// stored only once.
#ifndef KOMPENDIUM_KB_NAME_INDEX_H_
#define KOMPENDIUM_KB_NAME_INDEX_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kb/parallel_parts.h"
#include "kb/part_array.h"

namespace kompendium {

class NameIndex {
 public:
  void Clear() {
    arena_.clear();
    slots_.clear();
    mask_ = 0;
    used_ = 0;
  }

  // Room for `names` names and `bytes` bytes of them (0 for names added
  // with AddKept), so that adding them moves nothing.
  void Reserve(size_t names, size_t bytes) {
    arena_.reserve(arena_.size() + bytes);
    size_t slots = slots_.empty() ? kInitialSlots : slots_.size();
    while (TooFull(used_ + names, slots)) slots *= 2;
    if (slots > slots_.size()) GrowTo(slots);
  }

  // Records `name` at `index` (1 or more) unless an earlier index holds it
  // already.
  void Add(std::string_view name, int32_t index) {
    Add(name, Hash(name), index);
  }
  // The same with the name's hash (Hash) computed already.
  void Add(std::string_view name, uint64_t hash, int32_t index) {
    if (Slot* slot = FreeSlotFor(name, hash)) {
      *slot = MakeSlot(name, hash, index, arena_.size());
      if (name.size() > kInlineBytes) arena_.append(name);
    }
  }
  // The same without a copy: `name` must be a view of bytes that never
  // change or move while this index or a copy of it is used (a name
  // table's).
  void AddKept(std::string_view name, uint64_t hash, int32_t index) {
    if (Slot* slot = FreeSlotFor(name, hash)) {
      *slot = MakeSlot(name, hash, index, KeptAt(name));
    }
  }

  // AddKept(names[k], hashes[k], first_index + k) for every k in order, in
  // `parts` parts at once (0: as many as there are threads, for many
  // names). Each part takes the names whose lookup begins in its own
  // stretch of the slots, in order, so a name and its later listings meet
  // in one part and the first one wins; a name whose probe runs past the
  // stretch's end is added after the parts, in order, as AddKept does.
  void AddAllKept(std::span<const std::string_view> names,
                  std::span<const uint64_t> hashes, int32_t first_index,
                  size_t parts = 0) {
    const size_t n = names.size();
    Reserve(n, 0);
    if (parts == 0) parts = n < 2 * kNamesPerPart ? 1 : PartThreads();
    // (At most 256: a name's part is noted in a byte.)
    parts = std::min({parts, slots_.size(), size_t{256}});
    if (parts <= 1) {
      for (size_t k = 0; k < n; ++k) {
        AddKept(names[k], hashes[k], first_index + static_cast<int32_t>(k));
      }
      return;
    }
    // Part p takes the slots i with i * parts / size == p.
    const size_t size = slots_.size();
    auto begin_of = [&](size_t part) {
      return (part * size + parts - 1) / parts;
    };
    const PartArray<uint8_t> part_of(n, kNamesPerPart, [&](size_t k) {
      return static_cast<uint8_t>(Home(hashes[k]) * parts / size);
    });
    std::vector<size_t> placed(parts, 0);
    std::vector<std::vector<size_t>> spilled(parts);
    RunParts(parts, [&](size_t part) {
      const size_t end = begin_of(part + 1);
      size_t placed_here = 0;  // (not in `placed`: a line shared by parts)
      std::vector<size_t> mine;
      for (size_t k = 0; k < n; ++k) {
        if (part_of[k] == part) mine.push_back(k);
      }
      for (size_t m = 0; m < mine.size(); ++m) {
        if (m + kLookAhead < mine.size()) {
          __builtin_prefetch(&slots_[Home(hashes[mine[m + kLookAhead]])]);
        }
        const size_t k = mine[m];
        size_t i = Home(hashes[k]);
        while (i < end && slots_[i].index != 0 &&
               !Holds(slots_[i], hashes[k], names[k])) {
          ++i;
        }
        if (i == end) {
          spilled[part].push_back(k);
        } else if (slots_[i].index == 0) {
          slots_[i] =
              MakeSlot(names[k], hashes[k],
                       first_index + static_cast<int32_t>(k), KeptAt(names[k]));
          ++placed_here;
        }
      }
      placed[part] = placed_here;
    });
    for (size_t part = 0; part < parts; ++part) {
      used_ += placed[part];
      for (const size_t k : spilled[part]) {
        AddKept(names[k], hashes[k], first_index + static_cast<int32_t>(k));
      }
    }
  }

  // The number of names recorded (each name once, however often added).
  size_t size() const { return used_; }

  // The first index holding `name`, or 0.
  int32_t Find(std::string_view name) const { return Find(name, Hash(name)); }

  // For many lookups in a row, whose cache misses can then overlap: the
  // hash of a name (the same in every index), a hint to fetch the slot
  // where its lookup begins, and the lookup by name and hash.
  static uint64_t Hash(std::string_view name);
  // (The hints test a pointer, not empty(): g++ 12 drops a prefetch
  // behind a test of a vector's size.)
  void PrefetchSlot(uint64_t hash) const {
    const Slot* slots = slots_.data();
    if (slots != nullptr) __builtin_prefetch(slots + Home(hash));
  }
  int32_t Find(std::string_view name, uint64_t hash) const {
    if (slots_.empty()) return 0;
    for (size_t i = Home(hash); slots_[i].index != 0; i = Next(i)) {
      if (Holds(slots_[i], hash, name)) return slots_[i].index;
    }
    return 0;
  }

 private:
  static constexpr size_t kSlotBytes = 64;
  static constexpr size_t kInlineBytes =
      kSlotBytes - sizeof(uint64_t) - sizeof(uint32_t) - sizeof(int32_t);
  // index 0 marks an empty slot: the tables are indexed from 1.
  struct alignas(kSlotBytes) Slot {
    uint64_t hash;
    uint32_t length;
    int32_t index;
    // The name's bytes when it has at most kInlineBytes of them; else, in
    // its first bytes, where they lie: an offset into the arena, or with
    // kKept the address of kept bytes.
    char bytes[kInlineBytes];
  };
  static_assert(sizeof(Slot) == kSlotBytes);
  // Addresses of user space never have the top bit set.
  static constexpr uintptr_t kKept = uintptr_t{1}
                                     << (8 * sizeof(uintptr_t) - 1);

  static uintptr_t KeptAt(std::string_view name) {
    return reinterpret_cast<uintptr_t>(name.data()) | kKept;
  }
  // The slot of `name`, whose bytes lie at `where` if they do not fit in it.
  static Slot MakeSlot(std::string_view name, uint64_t hash, int32_t index,
                       uintptr_t where) {
    Slot slot{};
    slot.hash = hash;
    slot.length = static_cast<uint32_t>(name.size());
    slot.index = index;
    if (name.size() <= kInlineBytes) {
      if (!name.empty()) std::memcpy(slot.bytes, name.data(), name.size());
    } else {
      std::memcpy(slot.bytes, &where, sizeof where);
    }
    return slot;
  }

  static constexpr size_t kInitialSlots = 64;
  // Up to this many slots (4 MB) a table may be three quarters full: the
  // cache holds it, so its longer probes cost little, and the two lists at
  // the format's limits take 3 MB of slots instead of 6. Larger tables stay
  // at most half full, where every probe may wait for memory.
  static constexpr size_t kSmallSlots = size_t{1} << 16;
  static bool TooFull(size_t names, size_t slots) {
    return slots <= kSmallSlots ? 4 * names > 3 * slots : 2 * names > slots;
  }
  // Names worth adding in parts at once.
  static constexpr size_t kNamesPerPart = size_t{1} << 10;
  // How many names ahead AddAllKept fetches the slots.
  static constexpr size_t kLookAhead = 16;

  size_t Home(uint64_t hash) const {
    // Fibonacci hashing spreads the hash's bits over the table's size.
    return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ULL) >> 32) & mask_;
  }
  size_t Next(size_t i) const { return (i + 1) & mask_; }
  const char* Bytes(const Slot& slot) const {
    if (slot.length <= kInlineBytes) return slot.bytes;
    uintptr_t where;
    std::memcpy(&where, slot.bytes, sizeof where);
    return (where & kKept) != 0 ? reinterpret_cast<const char*>(where & ~kKept)
                                : arena_.data() + where;
  }
  bool Holds(const Slot& slot, uint64_t hash, std::string_view name) const {
    return slot.hash == hash && slot.length == name.size() &&
           std::string_view(Bytes(slot), slot.length) == name;
  }
  // The empty slot where `name` goes, counted as used; null when an earlier
  // index holds it already (the first listing wins).
  Slot* FreeSlotFor(std::string_view name, uint64_t hash) {
    if (TooFull(used_ + 1, slots_.size())) Grow();
    size_t i = Home(hash);
    for (; slots_[i].index != 0; i = Next(i)) {
      if (Holds(slots_[i], hash, name)) return nullptr;
    }
    ++used_;
    return &slots_[i];
  }
  void Grow() { GrowTo(slots_.empty() ? kInitialSlots : 2 * slots_.size()); }
  // `slots` slots (a power of two, more than are used), the names kept.
  void GrowTo(size_t slots) {
    UnclearedVector<Slot> old;
    old.swap(slots_);
    // Emptied in parts at once: the table of a million names is tens of
    // megabytes of fresh pages.
    AssignInParts(slots_, slots, Slot{});
    mask_ = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.index == 0) continue;
      size_t i = Home(slot.hash);
      while (slots_[i].index != 0) i = Next(i);
      slots_[i] = slot;
    }
  }

  std::string arena_;  // the bytes of the names Add recorded
  UnclearedVector<Slot> slots_;
  size_t mask_ = 0;  // slots_.size() - 1
  size_t used_ = 0;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_NAME_INDEX_H_
