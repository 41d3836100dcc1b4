/*
 * Builds answer lines from the base's texts, each passed through OneLineText before it is joined,
 * so a tab or line end inside one can't pass for a separator.
 */
#include "cli/text_output.h"

#include "platform/cp437.h"
#include "route/route_chain.h"

namespace kompendium {

std::string OneLineText(std::string_view text) {
  std::string line = DataTextToUtf8(text);
  for (char& c : line) {
    // The line end ends the answer's line and the tab its field.
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  }
  return line;
}

std::string NameText(const KnowledgeBase& kb, int code) {
  return OneLineText(kb.NameOfCode(code));
}

std::string MethodLine(const KnowledgeBase& kb, const MethodRow& row,
                       std::string_view arrow) {
  // A negative number turns huge in this cast, so the one bound below also catches it and the
  // description is left empty.
  const size_t number = static_cast<size_t>(row.description);
  const std::string_view description =
      number < kb.Descriptions.size() ? kb.Descriptions[number] : "";
  return NameText(kb, row.first) + "+" + NameText(kb, row.second) +
         std::string(arrow) + NameText(kb, row.product) + "\t" +
         OneLineText(description);
}

std::string ChainLines(const KnowledgeBase& kb, const RouteChain& chain) {
  std::string lines;
  // Level k is at index k - 1: three steps print as 3, 2, 1, and an empty chain gives no lines.
  for (size_t k = chain.size(); k >= 1; --k) {
    lines += std::to_string(k) + " " +
             MethodLine(kb, MethodOfStep(kb.ReactionTable, chain[k - 1])) +
             "\n";
  }
  return lines;
}

}  // namespace kompendium
