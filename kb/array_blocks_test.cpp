#include "kb/array_blocks.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <memory>

#include "kb/part_array.h"

namespace kompendium {
namespace {

// While blocks are kept, a large array given back is taken again by a later
// one that fits it (not by one less than half its size, nor by one larger);
// small ones and all others go back at once, and so do the kept ones when
// the keeping ends.
TEST(ArrayBlocksTest, LargeBlocksAreKeptForTheNextArrayWhileLoading) {
  if (!ArrayBlocksAreKept())
    GTEST_SKIP() << "nothing is kept under AddressSanitizer";
  constexpr size_t kLarge = 4 * kKeptBlockBytes / sizeof(int32_t);
  const void* first = nullptr;
  {
    PartArray<int32_t> outside =
        PartArray<int32_t>(kLarge, 1024, [](size_t) { return 1; });
  }
  EXPECT_EQ(KeptArrayBlockCount(), 0u);
  {
    const KeptArrayBlocks kept;
    {
      const PartArray<int32_t> a(
          kLarge, 1024, [](size_t i) { return static_cast<int32_t>(i); });
      first = a.data();
      const PartArray<int32_t> small(16, 1024, [](size_t) { return 0; });
    }
    EXPECT_EQ(KeptArrayBlockCount(), 1u);
    {
      const PartArray<int32_t> larger = PartArray<int32_t>::Unset(kLarge + 1);
      const PartArray<int32_t> quarter = PartArray<int32_t>::Unset(kLarge / 4);
      EXPECT_NE(static_cast<const void*>(larger.data()), first);
      EXPECT_NE(static_cast<const void*>(quarter.data()), first);
      EXPECT_EQ(KeptArrayBlockCount(), 1u);
    }
    EXPECT_EQ(KeptArrayBlockCount(), 3u);
    UnclearedVector<int32_t> v;
    v.resize(kLarge * 3 / 4);
    EXPECT_EQ(static_cast<const void*>(v.data()), first);
    EXPECT_EQ(KeptArrayBlockCount(), 2u);
  }
  EXPECT_EQ(KeptArrayBlockCount(), 0u);
}

long MinorFaults() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// The pages the system gives a fresh array, counted by the faults of
// touching it once.
long FaultsOfTouching(size_t bytes) {
  const long before = MinorFaults();
  std::unique_ptr<char[]> array(new char[bytes]);
  std::memset(array.get(), 1, bytes);
  // (Seen from outside, so that the array is not optimised away.)
  asm volatile("" : : "r"(array.get()) : "memory");
  return MinorFaults() - before;
}

// While blocks are kept, memory the C library's allocator is given back is
// kept too: an array given back and taken again touches no fresh pages.
// (Without that, the allocator maps the first one on its own and gives it
// back at once, and only then raises its threshold for mappings, so the
// second one takes fresh pages of its heap.)
TEST(ArrayBlocksTest, FreedMemoryIsTakenAgainWhileLoading) {
  if (!ArrayBlocksAreKept())
    GTEST_SKIP() << "nothing is kept under AddressSanitizer";
  constexpr size_t kBytes = size_t{24} << 20;
  constexpr long kPages = static_cast<long>(kBytes / 4096);
  const KeptArrayBlocks kept;
  FaultsOfTouching(kBytes);
  EXPECT_LT(FaultsOfTouching(kBytes), kPages / 10);
}

}  // namespace
}  // namespace kompendium
