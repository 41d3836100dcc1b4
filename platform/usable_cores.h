// How many cores the program may run on: those of its CPU affinity (a
// program started under taskset, or in a container limited to some CPUs,
// gains nothing from more threads than that), else every online one.
#ifndef KOMPENDIUM_PLATFORM_USABLE_CORES_H_
#define KOMPENDIUM_PLATFORM_USABLE_CORES_H_

#include <cstddef>

namespace kompendium {

// At least 1.
size_t UsableCores();

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_USABLE_CORES_H_
