#include "kb/array_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kb/kb_test_support.h"
#include "kb/knowledge_base.h"
#include "kb/load_knowledge_base.h"
#include "kb/part_array.h"
#include "tests/child_exit.h"
#include "tests/limit_base.h"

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

long ResidentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Keeping blocks while loading leaves the C library's allocator as it was:
// the arrays a query makes and drops once the base is loaded go back to the
// system (with the allocator set to keep freed memory while loading, the
// tables made then pinned its heap, and a query's freed arrays stayed, 72
// MB of them here). In a child, so that no earlier test has set the
// allocator.
TEST(ArrayBlocksTest, ArraysFreedAfterTheLoadingGoBackToTheSystem) {
  if (!ArrayBlocksAreKept()) {
    GTEST_SKIP() << "nothing is kept under AddressSanitizer";
  }
  const testing_support::TempFolder folder;
  limit_base::LargeShape shape;
  shape.substances = 10000;
  shape.records = 100000;
  // Generated in a child of its own, so that the one measuring starts
  // without the generator's freed memory.
  ASSERT_EQ(testing_support::ExitStatusInChild([&] {
              limit_base::GenerateLargeBase(folder.path(), shape);
              return 0;
            }),
            0);
  const int grown_mb = testing_support::ExitStatusInChild([&] {
    KnowledgeBase kb;
    kb.Folder = folder.path();
    LoadKnowledgeBase(kb);
    // The kept blocks go back on a thread of their own.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const long before_kb = ResidentKb();
    for (int round = 0; round < 4; ++round) {
      std::vector<std::vector<char>> arrays;
      for (int k = 0; k < 16; ++k) {
        arrays.emplace_back(size_t(1 + k % 8) << 20, 1);
      }
    }
    return static_cast<int>(
        std::clamp<long>((ResidentKb() - before_kb) / 1024, 0, 250));
  });
  EXPECT_LT(grown_mb, 8) << "MB of freed arrays still resident";
}

}  // namespace
}  // namespace kompendium
