/*
 * Scans a formula once from left to right, adding up atoms per element symbol and skipping
 * whatever starts no symbol.
 */
#include "sbml/formula.h"

#include <cctype>

namespace kompendium::sbml {

std::map<std::string, int> ParseFormula(const std::string& formula) {
  std::map<std::string, int> counts;
  size_t i = 0;
  auto is = [&](size_t at, int (*test)(int)) {
    return at < formula.size() &&
           test(static_cast<unsigned char>(formula[at])) != 0;
  };
  while (i < formula.size()) {
    if (!is(i, std::isupper)) {
      ++i;
      continue;
    }
    std::string symbol(1, formula[i++]);
    while (is(i, std::islower)) symbol += formula[i++];
    long count = 0;
    bool digits = false;
    while (is(i, std::isdigit)) {
      // Digits past this bound are dropped, so one number stays under 10,000,000 and fits an int.
      if (count < 1000000) count = count * 10 + (formula[i] - '0');
      digits = true;
      ++i;
    }
    counts[symbol] += digits ? static_cast<int>(count) : 1;
  }
  return counts;
}

}  // namespace kompendium::sbml
