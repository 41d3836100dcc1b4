/*
 * Works out how many bytes the process can still obtain by reading two proc files and the resource
 * limits and keeping the tightest margin. MeasureFreeMemory reads each file once, KilobyteField
 * picks single values out of the text, and SmallestHeadroom combines them. A negative number means
 * unknown or unlimited throughout, so a value that could not be read drops out of the minimum
 * instead of pulling it down.
 */
#include "platform/memory_info.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace kompendium {

namespace {

std::string ReadWhole(const char* path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

// The soft limit in bytes, or -1 when unlimited or unknown.
int64_t SoftLimit(int resource) {
  struct rlimit limit = {};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return -1;
  }
  return static_cast<int64_t>(limit.rlim_cur);
}

}  // namespace

int64_t KilobyteField(std::string_view text, std::string_view name) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // The size check comes first because it keeps the index name.size() inside the line. The colon
    // forces a whole-name match.
    if (line.size() > name.size() && line.substr(0, name.size()) == name &&
        line[name.size()] == ':') {
      int64_t value = 0;
      bool digits = false;
      // Blanks and tabs before the number are skipped, and the first non-digit after it ends the
      // scan.
      for (char c : line.substr(name.size() + 1)) {
        if (c >= '0' && c <= '9') {
          value = value * 10 + (c - '0');
          digits = true;
        } else if (digits) {
          break;
        }
      }
      return digits ? value * 1024 : -1;
    }
    at = end + 1;
  }
  return -1;
}

int64_t SmallestHeadroom(int64_t available, int64_t as_limit, int64_t as_used,
                         int64_t data_limit, int64_t data_used) {
  int64_t best = -1;
  auto take = [&best](int64_t figure) {
    if (figure < 0) return;
    // A negative best means nothing was taken yet; a plain minimum would stay at -1.
    best = best < 0 ? figure : std::min(best, figure);
  };
  take(available);
  if (as_limit >= 0 && as_used >= 0)
    take(std::max<int64_t>(0, as_limit - as_used));
  if (data_limit >= 0 && data_used >= 0) {
    take(std::max<int64_t>(0, data_limit - data_used));
  }
  return best;
}

MemoryFigures MeasureFreeMemory(int64_t address_space_to_come) {
  const std::string meminfo = ReadWhole("/proc/meminfo");
  const std::string status = ReadWhole("/proc/self/status");
  const int64_t vm_size = KilobyteField(status, "VmSize");
  MemoryFigures figures;
  // A missing VmSize stays negative, since adding the coming address space to -1 would make it
  // look like a real usage.
  figures.tables_bytes = SmallestHeadroom(
      KilobyteField(meminfo, "MemAvailable"), SoftLimit(RLIMIT_AS),
      vm_size < 0 ? vm_size : vm_size + address_space_to_come,
      SoftLimit(RLIMIT_DATA), KilobyteField(status, "VmData"));
  struct mallinfo2 heap = mallinfo2();
  // An unknown tables figure counts as 0 here, leaving the free heap bytes alone.
  figures.strings_bytes = std::max<int64_t>(0, figures.tables_bytes) +
                          static_cast<int64_t>(heap.fordblks);
  return figures;
}

}  // namespace kompendium
