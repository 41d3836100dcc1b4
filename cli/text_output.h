// The text form of the command line's answers: UTF-8, one item a line,
// nothing cut. Names and descriptions are shown whole; a line end inside one
// is shown as a blank, so that every item stays on its line.
#ifndef KOMPENDIUM_CLI_TEXT_OUTPUT_H_
#define KOMPENDIUM_CLI_TEXT_OUTPUT_H_

#include <string>
#include <string_view>

#include "kb/knowledge_base.h"
#include "ops/method_rows.h"
#include "route/chain_list.h"

namespace kompendium {

// A text of the base on one line and in one field, in UTF-8: line ends and
// tabs become blanks.
std::string OneLineText(std::string_view text);
// The name of a code on one line.
std::string NameText(const KnowledgeBase& kb, int code);

// "S1+S2<arrow>P", a tab and the whole description.
std::string MethodLine(const KnowledgeBase& kb, const MethodRow& row,
                       std::string_view arrow = "->");

// The lines of a chain in the order of synthesis (its deepest level first),
// each "LEVEL S1+S2->P", a tab and the whole description.
std::string ChainLines(const KnowledgeBase& kb, const RouteChain& chain);

}  // namespace kompendium

#endif  // KOMPENDIUM_CLI_TEXT_OUTPUT_H_
