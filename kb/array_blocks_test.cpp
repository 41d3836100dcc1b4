#include "kb/array_blocks.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kompendium
