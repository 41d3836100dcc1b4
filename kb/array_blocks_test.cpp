#include "kb/array_blocks.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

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
#include "kb/parallel_parts.h"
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

long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) {
      return std::atol(line.c_str() + std::string(field).size());
    }
  }
  return -1;
}
long ResidentKb() { return StatusKb("VmRSS:"); }

// Keeps the compiler from leaving out a block taken only to be dropped.
void Use(const void* block) { asm volatile("" : : "r"(block) : "memory"); }

// What SmallBlocksWhileKeptMb measures.
enum class Measure {
  kData,               // the MB the process's data (VmData) grew by
  kResidentOfCaller,   // the MB the caller's blocks left resident
  kResidentAfterParts  // the MB the parts' blocks left resident
};

// In a child, with the threads started first (so that their stacks are
// not counted), in a KeptArrayBlocks' lifetime: every part takes 50 small
// blocks and keeps them while the others run (as the loading's parts fill
// their vectors), and then the parts, or the calling thread, take 8 MB of
// small blocks each and drop them. The resident MB are measured once the
// keeping has ended, and for the parts once they have run again (a heap
// gives back its top's free pages when its thread next frees a block).
int SmallBlocksWhileKeptMb(bool data_limited, Measure measure) {
  return testing_support::ExitStatusInChild([&] {
    if (data_limited) {
      struct rlimit limit;
      getrlimit(RLIMIT_DATA, &limit);
      // 4 GB more than the data now.
      limit.rlim_cur = static_cast<rlim_t>(StatusKb("VmData:") + (4L << 20))
                       << 10;
      setrlimit(RLIMIT_DATA, &limit);
    }
    StartPartThreads();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long data_before = StatusKb("VmData:");
    const long resident_before = ResidentKb();
    auto take_and_drop_8_mb = [] {
      std::vector<std::vector<char>> small;
      for (int k = 0; k < 4000; ++k) Use(small.emplace_back(2000, 1).data());
    };
    long data_grown = 0;
    {
      const KeptArrayBlocks kept;
      RunParts(4 * PartThreads(), [](size_t) {
        std::vector<std::vector<char>> small;
        for (int k = 0; k < 50; ++k) Use(small.emplace_back(1000, 1).data());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      });
      data_grown = StatusKb("VmData:") - data_before;
      if (measure == Measure::kResidentOfCaller) {
        take_and_drop_8_mb();
      } else {
        RunParts(4 * PartThreads(), [&](size_t) { take_and_drop_8_mb(); });
      }
    }
    // The heaps' free pages go back on a thread of their own.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (measure == Measure::kResidentAfterParts) {
      RunParts(4 * PartThreads(), [](size_t) {
        const std::vector<char> block(100 << 10, 1);
        Use(block.data());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      });
    }
    const long grown =
        measure == Measure::kData ? data_grown : ResidentKb() - resident_before;
    return static_cast<int>(std::clamp<long>(grown / 1024, 0, 250));
  });
}

// While blocks are kept the heaps grow in steps of 16 MB, but not under a
// data limit, where the steps would count against the room measured for
// the tables; once the keeping ends, their free pages go back, and the
// heaps keep no more than the C library's own step of freed pages.
TEST(ArrayBlocksTest, HeapsGrowInStepsOnlyWithoutALimitAndGiveBackAfter) {
  if (!ArrayBlocksAreKept()) {
    GTEST_SKIP() << "nothing is kept under AddressSanitizer";
  }
  if (PartThreads() < 4) GTEST_SKIP() << "fewer than four usable cores";
  // A step for each thread's heap, at least three besides the caller's.
  EXPECT_GE(SmallBlocksWhileKeptMb(false, Measure::kData), 48)
      << "MB of data without a limit";
  EXPECT_LT(SmallBlocksWhileKeptMb(true, Measure::kData), 16)
      << "MB of data under a data limit";
  // 8 MB a heap, had its step kept them.
  EXPECT_LT(SmallBlocksWhileKeptMb(false, Measure::kResidentOfCaller), 4)
      << "MB the caller's blocks left resident after the keeping";
  EXPECT_LT(SmallBlocksWhileKeptMb(false, Measure::kResidentAfterParts), 8)
      << "MB the parts' blocks left resident after the keeping";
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
