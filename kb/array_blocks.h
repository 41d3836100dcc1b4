// Blocks of the large arrays that loading a base makes and drops stage by
// stage, kept for the stages after it.
//
// Giving a block of tens of megabytes back to the system and taking a fresh
// one costs more than the work done in it: the system clears every fresh
// page on its first touch, and takes the old ones back from every core the
// threads ran on. While a KeptArrayBlocks lives, large blocks given back
// are kept, and a later array takes one that fits instead of fresh memory,
// and the C library's heaps grow and shrink in steps of 16 MB (not under
// a limit of the address space or the data); when the last one ends, the
// step goes back to the library's default, and the kept blocks and the
// heaps' free pages go back to the system on a thread of their own, so
// that no one waits for it.
//
// The arrays of part_array.h take their memory here. A block taken again
// holds what its last array left: those arrays are filled before they are
// read. Under AddressSanitizer nothing is kept, so that a use after the
// end of an array is still caught.
#ifndef KOMPENDIUM_KB_ARRAY_BLOCKS_H_
#define KOMPENDIUM_KB_ARRAY_BLOCKS_H_

#include <cstddef>

namespace kompendium {

// Blocks of at least this many bytes are kept: at the format's limits most
// of the loading's arrays are a few hundred kilobytes, and those would go
// back to the system too (the C library maps blocks of 128 KB and more on
// their own), each of their pages a fault again in the next stage.
inline constexpr size_t kKeptBlockBytes = size_t{64} << 10;

// Room for `bytes` bytes aligned to `align`: a kept block that fits (one
// of at most twice the size), or a new one. Throws std::bad_alloc.
void* TakeArrayBlock(size_t bytes, size_t align);
// Gives back a block TakeArrayBlock returned for `bytes` and `align`.
void GiveArrayBlock(void* block, size_t bytes, size_t align);

class KeptArrayBlocks {
 public:
  KeptArrayBlocks();
  ~KeptArrayBlocks();
  KeptArrayBlocks(const KeptArrayBlocks&) = delete;
  KeptArrayBlocks& operator=(const KeptArrayBlocks&) = delete;
};

// Whether blocks are kept at all (not under AddressSanitizer), and the
// blocks kept at the moment: for tests.
bool ArrayBlocksAreKept();
size_t KeptArrayBlockCount();

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_ARRAY_BLOCKS_H_
