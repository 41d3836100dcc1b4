/*
 * Searches folded names for a folded text in two passes, from the start to the end of the range
 * and then from its beginning up to the start. NextMatch fills the folded names on first use and
 * passes them on.
 */
#include "platform/name_finder.h"

#include <algorithm>

#include "platform/search_fold.h"

namespace kompendium {

std::optional<int> FindNextMatch(const std::vector<std::string>& folded_names,
                                 int first, int last,
                                 std::string_view folded_text, int start) {
  last = std::min(last, static_cast<int>(folded_names.size()) - 1);
  if (folded_text.empty() || first > last) return std::nullopt;
  if (start < first || start > last) start = first;
  const auto holds = [&](int k) {
    return folded_names[k].find(folded_text) != std::string::npos;
  };
  for (int k = start; k <= last; ++k) {
    if (holds(k)) return k;
  }
  // With range 0..4 and start 3, this visits 0, 1, 2 after 3, 4.
  for (int k = first; k < start; ++k) {
    if (holds(k)) return k;
  }
  return std::nullopt;
}

std::optional<int> NameFinder::NextMatch(std::string_view text, int start) {
  if (folded_.empty() && first_ <= last_) {
    const int last = std::min(last_, static_cast<int>(names_.size()) - 1);
    // Sized for the whole table so that indices agree with names_.
    folded_.resize(names_.size());
    for (int k = std::max(0, first_); k <= last; ++k) {
      folded_[k] = SearchFold(names_[k]);
    }
  }
  return FindNextMatch(folded_, first_, last_, SearchFold(text), start);
}

}  // namespace kompendium
