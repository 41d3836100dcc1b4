/*
 * Checks the parsing and the minimum on fixed inputs, then the whole measurement on the running
 * process, where just signs and order can be predicted.
 */
#include "platform/memory_info.h"

#include <gtest/gtest.h>

namespace kompendium {
namespace {

TEST(MemoryInfoTest, KilobyteFieldsAreFoundByWholeName) {
  const char* meminfo =
      "MemTotal:       16000000 kB\n"
      "MemFree:         1000000 kB\n"
      "MemAvailable:    8000000 kB\n";
  EXPECT_EQ(KilobyteField(meminfo, "MemAvailable"), 8000000LL * 1024);
  EXPECT_EQ(KilobyteField(meminfo, "MemFree"), 1000000LL * 1024);
  // "Mem" starts all three lines, but a letter follows it instead of a colon.
  EXPECT_EQ(KilobyteField(meminfo, "Mem"), -1);
  EXPECT_EQ(KilobyteField(meminfo, "VmSize"), -1);
  EXPECT_EQ(KilobyteField("VmSize:\t  1234 kB", "VmSize"), 1234 * 1024);
}

TEST(MemoryInfoTest, HeadroomIsTheTightestKnownLimit) {
  // available, AS limit, AS used, data limit, data used
  EXPECT_EQ(SmallestHeadroom(1000, -1, 500, -1, 100), 1000);
  EXPECT_EQ(SmallestHeadroom(1000, 800, 500, -1, 100), 300);
  // The margins are 800 - 500 = 300 and 150 - 100 = 50, so 50 wins over 1000.
  EXPECT_EQ(SmallestHeadroom(1000, 800, 500, 150, 100), 50);
  EXPECT_EQ(SmallestHeadroom(1000, 400, 500, -1, 100), 0);  // over the limit
  EXPECT_EQ(SmallestHeadroom(-1, -1, -1, -1, -1), -1);      // nothing known
}

TEST(MemoryInfoTest, MeasuresThisProcess) {
  MemoryFigures f = MeasureFreeMemory();
  EXPECT_GT(f.tables_bytes, 0);
  // Equality is allowed because the heap may hold no free bytes.
  EXPECT_GE(f.strings_bytes, f.tables_bytes);
}

}  // namespace
}  // namespace kompendium
