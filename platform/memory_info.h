// How much memory the program can still get, for the start-up report.
//
// Tables: the bytes the system can still give the process, the smallest of
// the memory available on the machine (MemAvailable of /proc/meminfo), the
// room left under the address-space limit (RLIMIT_AS, against VmSize) and the
// room left under the data limit (RLIMIT_DATA, against VmData); unlimited
// limits do not count.
// Strings: the same, plus the bytes already free inside the heap, which
// small allocations such as strings reuse before asking the system.
#ifndef KOMPENDIUM_PLATFORM_MEMORY_INFO_H_
#define KOMPENDIUM_PLATFORM_MEMORY_INFO_H_

#include <cstdint>
#include <string_view>

namespace kompendium {

struct MemoryFigures {
  int64_t tables_bytes = 0;  // below 0: not known
  int64_t strings_bytes = 0;
};

// `address_space_to_come`: address space the process is about to take
// beside what it asks for (the stacks of threads it starts), counted as
// used under the address-space limit.
MemoryFigures MeasureFreeMemory(int64_t address_space_to_come = 0);

// The value of a "Name: <n> kB" line of /proc/meminfo or /proc/self/status,
// in bytes; -1 when the line is missing.
int64_t KilobyteField(std::string_view text, std::string_view name);

// The smallest of the figures, 0 when a limit is already passed; `limit`
// values below 0 stand for "unlimited" and are left out, as are unknown
// (negative) figures. -1 when no figure is known.
int64_t SmallestHeadroom(int64_t available, int64_t as_limit, int64_t as_used,
                         int64_t data_limit, int64_t data_used);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_MEMORY_INFO_H_
