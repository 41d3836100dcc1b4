/*
 * Guesses where parts of a text may begin by scanning forward for line ends from an arbitrary
 * offset; ReadInParts skips a guess equal to the text's size.
 */
#include "kb/record_parts.h"

#include <algorithm>
#include <cstdint>

namespace kompendium {

size_t RecordStartAfter(std::string_view data, size_t from) {
  constexpr size_t kSearchBytes = 1 << 16;
  // Bounds the scan: with no separator line starting within 64 KB, no part begins here and the one
  // before reads on.
  const size_t end = std::min(data.size(), from + kSearchBytes);
  // `from` may fall inside a line, so testing starts behind that line's end.
  size_t line = data.find('\n', from);
  while (line != std::string_view::npos && line < end) {
    const size_t begin = line + 1;
    const size_t next = data.find('\n', begin);
    if (next == std::string_view::npos) break;
    size_t content = next;
    if (content > begin && data[content - 1] == '\r') --content;
    const size_t length = content - begin;
    if (length >= 1 && length <= 6 &&
        std::all_of(data.begin() + static_cast<ptrdiff_t>(begin),
                    data.begin() + static_cast<ptrdiff_t>(content),
                    [](char c) { return static_cast<uint8_t>(c) > 127; })) {
      return next + 1;
    }
    line = next;
  }
  return data.size();
}

size_t LineStartAfter(std::string_view data, size_t from) {
  // In "ab\r\ncd", `from` 0 gives 4, and so does 3, between CR and LF.
  const size_t line_end = data.find_first_of("\r\n", from);
  if (line_end == std::string_view::npos) return data.size();
  const size_t next = line_end + 1;
  // CR LF is one line end.
  return data[line_end] == '\r' && next < data.size() && data[next] == '\n'
             ? next + 1
             : next;
}

size_t RecordParts(size_t bytes) { return PartCount(bytes, size_t{1} << 18); }

}  // namespace kompendium
