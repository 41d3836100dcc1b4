/*
 * Counts the CPUs in the calling thread's affinity mask, or the hardware threads when the mask
 * cannot be read.
 */
#include "platform/usable_cores.h"

#include <sched.h>

#include <thread>

namespace kompendium {

size_t UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<size_t>(count);
  }
  const unsigned online = std::thread::hardware_concurrency();
  // hardware_concurrency returns 0 when it cannot tell.
  return online > 0 ? online : 1;
}

}  // namespace kompendium
