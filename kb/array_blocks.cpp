#include "kb/array_blocks.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace kompendium {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeep = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeep = false;
#else
constexpr bool kKeep = true;
#endif
#else
constexpr bool kKeep = true;
#endif

// A large block begins with its header; the array lies kHeaderBytes behind
// it, so that a kept block knows its own size whatever array had it last.
constexpr size_t kHeaderBytes = 64;
struct Header {
  size_t capacity;  // the bytes behind the header
};

struct Kept {
  std::mutex mutex;
  int keepers = 0;
  std::vector<Header*> blocks;
  bool stepped = false;  // the heaps grow in kLoadingHeapStepBytes
};

// The room the C library's allocator takes beyond a request when it grows
// a heap, and keeps at a heap's top when it shrinks one, while a base
// loads. By default it grows a heap by little more than each request and
// gives the top back as soon as it is freed: a dozen threads filling their
// parts' vectors then made some 700 calls that change the process's
// mappings in a loading of a million records (each of which can hold up
// the other threads' page faults) and faulted some 10,000 pages more,
// given back at a heap's top and taken again. In steps of this size it
// made 165, and the loading took a fifth less time, for a peak 3 % higher
// (601-606 MB against 586). When the loading ends the step goes back to the
// allocator's default (kDefaultHeapStepBytes, as documented for M_TOP_PAD)
// and the heaps' free pages go back to the system. (The allocator no
// longer raises the size from which it maps a block on its own, 128 KB,
// once the step has been set.)
constexpr int kLoadingHeapStepBytes = 16 << 20;
constexpr int kDefaultHeapStepBytes = 128 << 10;

// Under a limit of the address space (ulimit -v) or of the data (ulimit
// -d) every heap's step counts against it, a thread's first heap taking a
// step at once, and the room the tables may take was measured without
// them: then the heaps grow as they would.
bool MemoryLimited() {
  for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    struct rlimit limit;
    if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
      return true;
    }
  }
  return false;
}

Kept& TheKept() {
  static Kept* kept = new Kept;  // never destroyed: threads may free late
  return *kept;
}

void FreeBlocks(std::vector<Header*> blocks) {
  for (Header* h : blocks) {
    ::operator delete (h, std::align_val_t{kHeaderBytes});
  }
}

}  // namespace

void* TakeArrayBlock(size_t bytes, size_t align) {
  if (bytes < kKeptBlockBytes || align > kHeaderBytes) {
    return ::operator new (bytes, std::align_val_t{align});
  }
  Kept& kept = TheKept();
  {
    // The smallest kept block that holds the array and is not more than
    // twice its size.
    std::lock_guard<std::mutex> lock(kept.mutex);
    auto best = kept.blocks.end();
    for (auto it = kept.blocks.begin(); it != kept.blocks.end(); ++it) {
      const size_t c = (*it)->capacity;
      if (c >= bytes && c / 2 <= bytes &&
          (best == kept.blocks.end() || c < (*best)->capacity)) {
        best = it;
      }
    }
    if (best != kept.blocks.end()) {
      Header* h = *best;
      kept.blocks.erase(best);
      return reinterpret_cast<char*>(h) + kHeaderBytes;
    }
  }
  auto* h = static_cast<Header*>(
      ::operator new (kHeaderBytes + bytes, std::align_val_t{kHeaderBytes}));
  h->capacity = bytes;
  return reinterpret_cast<char*>(h) + kHeaderBytes;
}

void GiveArrayBlock(void* block, size_t bytes, size_t align) {
  if (block == nullptr) return;
  if (bytes < kKeptBlockBytes || align > kHeaderBytes) {
    ::operator delete (block, std::align_val_t{align});
    return;
  }
  auto* h = reinterpret_cast<Header*>(static_cast<char*>(block) - kHeaderBytes);
  Kept& kept = TheKept();
  {
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (kKeep && kept.keepers > 0) {
      kept.blocks.push_back(h);
      return;
    }
  }
  ::operator delete (h, std::align_val_t{kHeaderBytes});
}

KeptArrayBlocks::KeptArrayBlocks() {
  Kept& kept = TheKept();
  std::lock_guard<std::mutex> lock(kept.mutex);
  if (++kept.keepers == 1 && kKeep && !MemoryLimited()) {
    mallopt(M_TOP_PAD, kLoadingHeapStepBytes);
    kept.stepped = true;
  }
}

KeptArrayBlocks::~KeptArrayBlocks() {
  Kept& kept = TheKept();
  std::vector<Header*> blocks;
  bool trim = false;
  {
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (--kept.keepers > 0) return;
    blocks.swap(kept.blocks);
    if (kept.stepped) {
      mallopt(M_TOP_PAD, kDefaultHeapStepBytes);
      kept.stepped = false;
      trim = true;
    }
  }
  if (blocks.empty() && !trim) return;
  auto* owned = new std::vector<Header*>(std::move(blocks));
  auto free_owned = [owned, trim] {
    FreeBlocks(std::move(*owned));
    delete owned;
    // The free pages the heaps' steps kept, in every heap.
    if (trim) malloc_trim(0);
  };
  try {
    std::thread(free_owned).detach();
  } catch (const std::system_error&) {
    free_owned();  // no thread to spare: freed here
  }
}

bool ArrayBlocksAreKept() { return kKeep; }

size_t KeptArrayBlockCount() {
  Kept& kept = TheKept();
  std::lock_guard<std::mutex> lock(kept.mutex);
  return kept.blocks.size();
}

}  // namespace kompendium
