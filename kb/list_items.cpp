#include "kb/list_items.h"

#include "kb/record_parts.h"

namespace kompendium {

namespace {

// Bytes of the list file worth a part of their own: some 2,000 names, so
// that the 30,000 names of a base at the format's limits are read in a
// dozen parts at once.
constexpr size_t kBytesPerPart = size_t{1} << 16;

void ReadListPart(ItemReader items, bool with_starts, ListPart& part) {
  items.Seek(part.start);
  part.stop = part.start;
  std::string_view raw;
  for (size_t start = items.position(); items.ReadRaw(raw);
       start = items.position()) {
    if (part.items.size() == 1) {
      const size_t room = RecordsToReserve(
          part.stop - part.start,
          part.limit > part.start ? part.limit - part.start : 0);
      part.items.reserve(room);
      if (with_starts) part.starts.reserve(room);
    }
    part.items.push_back(items.Kept(raw, *part.decoded));
    if (with_starts) part.starts.push_back(start);
    part.stop = items.position();
    if (items.AtEnd()) return;
    if (part.stop >= part.limit) {
      part.reached_limit = true;
      return;
    }
  }
}

}  // namespace

std::vector<ListPart*> ReadListItems(std::string_view text,
                                     const ItemReader& reader, size_t parts,
                                     std::vector<ListPart>& guessed,
                                     bool with_starts) {
  return ReadInParts(
      text, 0, parts != 0 ? parts : PartCount(text.size(), kBytesPerPart),
      guessed, LineStartAfter,
      [&](ListPart& part) { ReadListPart(reader, with_starts, part); });
}

}  // namespace kompendium
