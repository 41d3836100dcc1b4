// Reading a data file's text in parts at once (parallel_parts.h), with the
// result of one pass from its start.
//
// Each part begins at a place that looks like the start of a unit of the
// text (a record of the reaction base behind a line that holds only a
// record separator; an item of the substance list at a line's start) and
// reads up to the first unit ending at or behind the next part's start. A
// part is kept only when the parts before it ended exactly where it began:
// reading from a unit's start depends on nothing before it, so the part
// then reads what one pass from the start would. A part that began
// elsewhere (a guess inside a quoted text, say) is read again from where
// the one before it ended.
#ifndef KOMPENDIUM_KB_RECORD_PARTS_H_
#define KOMPENDIUM_KB_RECORD_PARTS_H_

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "kb/parallel_parts.h"

namespace kompendium {

// Where a record seems to begin at or behind `from`: behind the first line
// that holds one to six bytes, all above 127 (the separator as code page
// 437, UTF-8 or UTF-8 read as code page 437 writes it). Only a guess, which
// the reading checks; the size of `data` when there is none near.
size_t RecordStartAfter(std::string_view data, size_t from);

// Where a line seems to begin at or behind `from`: behind the first line end
// there; the size of `data` when there is none.
size_t LineStartAfter(std::string_view data, size_t from);

// The records to make room for in a part of `part_bytes` bytes whose first
// record took `first_bytes`: as many as its size gives and a little more,
// so that the array seldom moves.
inline size_t RecordsToReserve(size_t first_bytes, size_t part_bytes) {
  const size_t first = std::max<size_t>(1, first_bytes);
  return part_bytes / first + part_bytes / (4 * first) + 16;
}

// The number of parts for a text of `bytes` bytes: one for every 256 KB, at
// most four for each thread.
size_t RecordParts(size_t bytes);

// Reads `data` from `begin` in `parts` parts, each guessed to start at
// start_after(data, offset), and returns the parts kept, in order. A Part
// has `start` and `limit` (set here), and `reached_limit` (it stopped at
// its limit, not at the end of the data or at a unit that ends the
// reading) and `stop` (behind its last unit), set by read(part), which
// reads from `start`. A part read again is first reset to Part{}.
template <typename Part, typename StartAfter, typename Read>
std::vector<Part*> ReadInParts(std::string_view data, size_t begin,
                               size_t parts, std::vector<Part>& guessed,
                               StartAfter start_after, Read read) {
  guessed.clear();
  guessed.push_back(Part{});
  guessed.back().start = begin;
  guessed.back().limit = data.size();
  for (size_t i = 1; i < std::max<size_t>(1, parts); ++i) {
    const size_t at =
        start_after(data, begin + PartBegin(data.size() - begin, parts, i));
    if (at >= data.size() || at <= guessed.back().start) continue;
    guessed.back().limit = at;
    guessed.push_back(Part{});
    guessed.back().start = at;
    guessed.back().limit = data.size();
  }
  RunParts(guessed.size(), [&](size_t i) { read(guessed[i]); });

  // The parts in order, each kept only where the one before it ended.
  std::vector<Part*> kept;
  size_t at = begin;
  for (Part& part : guessed) {
    if (part.limit <= at && !kept.empty()) continue;  // read by one before
    if (part.start != at) {
      const size_t limit = part.limit;
      part = Part{};
      part.start = at;
      part.limit = limit;
      read(part);
    }
    kept.push_back(&part);
    if (!part.reached_limit) break;
    at = part.stop;
  }
  return kept;
}

// ReadInParts of a reaction base's records.
template <typename Part, typename Read>
std::vector<Part*> ReadInRecordParts(std::string_view data, size_t begin,
                                     size_t parts, std::vector<Part>& guessed,
                                     Read read) {
  return ReadInParts(data, begin, parts, guessed, RecordStartAfter, read);
}

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_RECORD_PARTS_H_
