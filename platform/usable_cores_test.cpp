#include "platform/usable_cores.h"

#include <gtest/gtest.h>
#include <sched.h>

#include "tests/child_exit.h"

namespace kompendium {
namespace {

// A program limited to one CPU (taskset, a container) counts one core, not
// the machine's.
TEST(UsableCoresTest, CountsTheCoresOfTheAffinity) {
  EXPECT_GE(UsableCores(), 1u);
  EXPECT_EQ(testing_support::ExitStatusInChild([] {
              cpu_set_t set;
              CPU_ZERO(&set);
              if (sched_getaffinity(0, sizeof(set), &set) != 0) return 2;
              int first = 0;
              while (first < CPU_SETSIZE && !CPU_ISSET(first, &set)) ++first;
              CPU_ZERO(&set);
              CPU_SET(first, &set);
              if (sched_setaffinity(0, sizeof(set), &set) != 0) return 2;
              return UsableCores() == 1 ? 0 : 1;
            }),
            0);
}

}  // namespace
}  // namespace kompendium
