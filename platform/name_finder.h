// Finding a name by any part of it: the folded text (search_fold.h) looked
// for anywhere in the folded names, from a starting entry on, wrapping past
// the last entry to the first. Console-free, so the list chooser and the
// command line find the same names.
#ifndef KOMPENDIUM_PLATFORM_NAME_FINDER_H_
#define KOMPENDIUM_PLATFORM_NAME_FINDER_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kompendium {

// The first k of start, start+1, ..., last, first, ..., start-1 whose
// `folded_names[k]` contains `folded_text`; nullopt when none does or the
// text is empty. `start` outside first..last starts at `first`.
std::optional<int> FindNextMatch(const std::vector<std::string>& folded_names,
                                 int first, int last,
                                 std::string_view folded_text, int start);

// Entries first..last of a name table, folded once on the first search (a
// list of 30,000 names folds in milliseconds; each search after that is a
// plain scan). The names must outlive the finder and not change meanwhile.
class NameFinder {
 public:
  NameFinder(std::span<const std::string_view> names, int first, int last)
      : names_(names), first_(first), last_(last) {}

  // FindNextMatch for `text` as typed (folded here).
  std::optional<int> NextMatch(std::string_view text, int start);

 private:
  std::span<const std::string_view> names_;
  int first_;
  int last_;
  std::vector<std::string> folded_;  // indexed like names_, filled lazily
};

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_NAME_FINDER_H_
