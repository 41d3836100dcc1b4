#include "kb/parallel_parts.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/memory_info.h"
#include "tests/child_exit.h"

namespace kompendium {
namespace {

// How many times each part ran.
std::vector<int> RunCounted(size_t parts) {
  std::vector<std::atomic<int>> runs(parts);
  RunParts(parts, [&](size_t i) { runs[i].fetch_add(1); });
  std::vector<int> counts;
  for (const std::atomic<int>& r : runs) counts.push_back(r.load());
  return counts;
}

TEST(RunPartsTest, RunsEveryPartOnce) {
  // Again and again, so that a thread still leaving one call meets the
  // next.
  for (int round = 0; round < 200; ++round) {
    for (size_t parts : {size_t{0}, size_t{1}, size_t{2}, size_t{3},
                         PartThreads(), 4 * PartThreads() + 1, size_t{1000}}) {
      EXPECT_EQ(RunCounted(parts), std::vector<int>(parts, 1))
          << parts << " parts, round " << round;
    }
  }
}

// The claims of a call take every part once, and the parts of claims made
// at once (fewer than `groups` claims apart, one for each thread) lie far
// apart.
TEST(RunPartsTest, ClaimsTakeEveryPartOnceAndSpreadTheOnesAtOnce) {
  struct Case {
    size_t parts, groups;
  };
  for (const Case c : {Case{1, 1}, Case{5, 1}, Case{3, 15}, Case{15, 15},
                       Case{16, 15}, Case{29, 15}, Case{60, 15}, Case{61, 15},
                       Case{7, 3}, Case{256, 64}, Case{1000, 7}}) {
    const size_t claims = PartClaims(c.parts, c.groups);
    std::vector<int> taken(c.parts, 0);
    std::vector<size_t> part_of(claims);
    for (size_t claim = 0; claim < claims; ++claim) {
      part_of[claim] = ClaimedPart(claim, c.parts, c.groups);
      if (part_of[claim] == c.parts) continue;
      ASSERT_LT(part_of[claim], c.parts) << c.parts << " parts, " << claim;
      ++taken[part_of[claim]];
    }
    EXPECT_EQ(taken, std::vector<int>(c.parts, 1))
        << c.parts << " parts in " << c.groups;
    // Runs of q or q + 1 parts: a claim's part and the next run's part of
    // the claim before lie q - 1 apart.
    const size_t q = c.parts / c.groups;
    const size_t apart = q > 1 ? q - 1 : 1;
    for (size_t k = 0; k < claims; ++k) {
      for (size_t j = k + 1; j < std::min(claims, k + c.groups); ++j) {
        if (part_of[k] == c.parts || part_of[j] == c.parts) continue;
        const size_t d = part_of[k] > part_of[j] ? part_of[k] - part_of[j]
                                                 : part_of[j] - part_of[k];
        EXPECT_GE(d, apart) << c.parts << " parts in " << c.groups
                            << ": claims " << k << " and " << j;
      }
    }
  }
}

TEST(RunPartsTest, ThrowsTheLowestPartsErrorAfterAllHaveRun) {
  std::atomic<int> ran{0};
  try {
    RunParts(40, [&](size_t i) {
      ran.fetch_add(1);
      if (i == 7 || i == 31)
        throw std::runtime_error("part " + std::to_string(i));
    });
    FAIL() << "nothing thrown";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "part 7");
  }
  EXPECT_EQ(ran.load(), 40);
}

// A part that runs parts of its own, and calls from several threads at
// once: each call runs all its parts, whether the waiting threads serve it
// or its own thread does.
TEST(RunPartsTest, NestedAndConcurrentCallsRunAllTheirParts) {
  std::vector<std::atomic<int>> inner(16 * 16);
  RunParts(16, [&](size_t i) {
    RunParts(16, [&](size_t j) { inner[16 * i + j].fetch_add(1); });
  });
  for (size_t k = 0; k < inner.size(); ++k) EXPECT_EQ(inner[k].load(), 1) << k;

  std::vector<std::vector<int>> results(6);
  std::vector<std::thread> callers;
  for (size_t t = 0; t < results.size(); ++t) {
    callers.emplace_back([&results, t] {
      for (int round = 0; round < 50; ++round) {
        const std::vector<int> counts = RunCounted(100 + t);
        if (counts != std::vector<int>(100 + t, 1)) results[t] = counts;
      }
    });
  }
  for (std::thread& caller : callers) caller.join();
  for (size_t t = 0; t < results.size(); ++t) {
    EXPECT_TRUE(results[t].empty()) << "caller " << t;
  }
}

// How many threads ran 64 parts of a millisecond each: the most of calls
// made for up to five seconds until one used `wanted` threads, as on a
// machine busy with other work (the tests of a sanitized build running at
// once) the threads may not get a core, or not even start, before the
// calling thread has run every part of several calls.
size_t ThreadsUsed(size_t wanted) {
  size_t most = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (most < wanted && std::chrono::steady_clock::now() < until) {
    std::vector<std::thread::id> ran_on(64);
    RunParts(ran_on.size(), [&](size_t i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ran_on[i] = std::this_thread::get_id();
    });
    std::sort(ran_on.begin(), ran_on.end());
    most = std::max(
        most, static_cast<size_t>(std::unique(ran_on.begin(), ran_on.end()) -
                                  ran_on.begin()));
  }
  return most;
}

// The parts share the cores, in this process and in a child made by fork,
// which has none of its parent's threads and starts its own.
TEST(RunPartsTest, RunsOnSeveralThreadsAlsoInAChildAfterFork) {
  if (PartThreads() == 1) GTEST_SKIP() << "one usable core";
  // Every thread once, if it can be had: a thread that has run a part has
  // started the threads it starts, and a fork while one is being started
  // leaves AddressSanitizer's lock of its threads held in the child.
  EXPECT_GT(ThreadsUsed(PartThreads()), 1u);
  EXPECT_EQ(testing_support::ExitStatusInChild([] {
              alarm(20);  // a call that waits for threads not there never ends
              return RunCounted(64) == std::vector<int>(64, 1) &&
                             ThreadsUsed(2) > 1
                         ? 0
                         : 1;
            }),
            0);
}

// Every usable core gets a thread: a call of as many parts as there are
// threads, each waiting until all of them run at once, ends with every part
// having seen the others (a part left without a thread would wait alone).
TEST(RunPartsTest, StartsAThreadForEveryUsableCore) {
  StartPartThreads();
  const size_t parts = PartThreads();
  std::atomic<size_t> running{0};
  std::vector<int> saw_all(parts, 0);
  RunParts(parts, [&](size_t i) {
    running.fetch_add(1);
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (running.load() < parts && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    saw_all[i] = running.load() == parts ? 1 : 0;
  });
  EXPECT_EQ(saw_all, std::vector<int>(parts, 1)) << parts << " threads";
}

int64_t VmSizeBytes() {
  std::ifstream in("/proc/self/status");
  std::stringstream text;
  text << in.rdbuf();
  return KilobyteField(text.str(), "VmSize");
}

// The check of ThreadsUnderAnAddressLimitTakeTheirStacksOnly, in a process
// where no thread has allocated yet: 0 when it holds.
int AddressSpaceOfThreadsUnderALimit() {
  const int64_t unlimited = PartThreadsAddressSpaceToCome();
  struct rlimit limit;
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = rlim_t{1} << 44;
  if (setrlimit(RLIMIT_AS, &limit) != 0) return 10;
  const int64_t limited = PartThreadsAddressSpaceToCome();
  if (limited <= 0 || limited >= unlimited) return 1;
  const int64_t before = VmSizeBytes();
  StartPartThreads();
  if (PartThreadsAddressSpaceToCome() != 0) return 2;
  // Every thread allocates, as the loading's parts do.
  std::atomic<size_t> running{0};
  RunParts(PartThreads(), [&](size_t) {
    running.fetch_add(1);
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (running.load() < PartThreads() &&
           std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    std::vector<char> room(1 << 16, 1);
    std::free(std::malloc(room.size()));
  });
  const int64_t grown = VmSizeBytes() - before;
  return grown <= limited + (int64_t{16} << 20) ? 0 : 3;
}

// Under a tight address-space limit only as many threads start as take an
// eighth of the room, and the parts still all run: 0 when that holds.
int ThreadsUnderATightLimit() {
  const int64_t stack = PartThreadsAddressSpaceToCome() / (PartThreads() - 1) -
                        (int64_t{64} << 20);
  struct rlimit limit;
  getrlimit(RLIMIT_AS, &limit);
  // Room for the stacks of two threads, taken eight times over.
  limit.rlim_cur = static_cast<rlim_t>(VmSizeBytes() + 16 * stack + stack / 2);
  if (setrlimit(RLIMIT_AS, &limit) != 0) return 10;
  const int64_t to_come = PartThreadsAddressSpaceToCome();
  const int64_t expected = std::min<int64_t>(2, PartThreads() - 1) * stack;
  if (to_come != expected) return 1;
  std::vector<std::atomic<int>> runs(100);
  RunParts(runs.size(), [&](size_t i) { runs[i].fetch_add(1); });
  for (const std::atomic<int>& r : runs) {
    if (r.load() != 1) return 2;
  }
  return 0;
}

TEST(RunPartsDeathTest, ATightAddressLimitStartsFewerThreads) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves address space of its own";
#endif
  if (PartThreads() == 1) GTEST_SKIP() << "one usable core";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(ThreadsUnderATightLimit()), testing::ExitedWithCode(0),
              "");
}

// Under an address-space limit the threads to come are counted as a stack
// each, and they then take no more than that: they allocate from a shared
// arena instead of reserving one each. Once they run, nothing is to come.
// In a process of its own (the test program started again), since a child
// made by fork would reuse the arenas of the threads this process has run.
TEST(RunPartsDeathTest, ThreadsUnderAnAddressLimitTakeTheirStacksOnly) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves address space of its own";
#endif
  if (PartThreads() == 1) GTEST_SKIP() << "one usable core";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(AddressSpaceOfThreadsUnderALimit()),
              testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kompendium
