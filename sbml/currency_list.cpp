/*
 * Turns currency text into a table from case-folded names to line ranks, which lookups search by
 * id and by name.
 */
#include "sbml/currency_list.h"

#include <sstream>

#include "sbml/item_text.h"

namespace kompendium::sbml {

CurrencyList CurrencyList::Parse(const std::string& text) {
  CurrencyList list;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    // Skipped lines take no rank, so comments can be added without shifting the others.
    const int rank = static_cast<int>(list.lines_++);
    std::istringstream names(line);
    std::string name;
    while (std::getline(names, name, ',')) {
      name = Trim(name);
      // A name listed twice keeps its first, lower rank.
      if (!name.empty()) list.rank_.try_emplace(FoldAscii(name), rank);
    }
  }
  return list;
}

const CurrencyList& CurrencyList::Default() {
  static const CurrencyList list = Parse(kDefaultCurrencyText);
  return list;
}

std::optional<int> CurrencyList::Rank(const std::string& base_id,
                                      const std::string& name) const {
  std::optional<int> best;
  // When id and name stand on different lines, the lower rank wins.
  for (const std::string* key : {&base_id, &name}) {
    auto it = rank_.find(FoldAscii(*key));
    if (it != rank_.end() && (!best || it->second < *best)) best = it->second;
  }
  return best;
}

}  // namespace kompendium::sbml
