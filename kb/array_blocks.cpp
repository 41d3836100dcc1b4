#include "kb/array_blocks.h"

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
};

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
  ++kept.keepers;
}

KeptArrayBlocks::~KeptArrayBlocks() {
  Kept& kept = TheKept();
  std::vector<Header*> blocks;
  {
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (--kept.keepers > 0) return;
    blocks.swap(kept.blocks);
  }
  if (blocks.empty()) return;
  auto* owned = new std::vector<Header*>(std::move(blocks));
  auto free_owned = [owned] {
    FreeBlocks(std::move(*owned));
    delete owned;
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
