// The JSON form of the command line's answers, as docs/cli-schema.json
// describes it: stable key names in a fixed order, substances with their
// codes and names, the whole texts (UTF-8), and the counts.
#ifndef KOMPENDIUM_CLI_JSON_OUTPUT_H_
#define KOMPENDIUM_CLI_JSON_OUTPUT_H_

#include <nlohmann/json.hpp>
#include <string>

#include "kb/knowledge_base.h"
#include "ops/method_rows.h"
#include "route/chain_list.h"

namespace kompendium {

using Json = nlohmann::ordered_json;

// {"code", "name", "auxiliary"}.
Json SubstanceJson(const KnowledgeBase& kb, int code);
// {"first", "second", "product", "pair", "description_number",
// "description"}.
Json MethodJson(const KnowledgeBase& kb, const MethodRow& row);
// The steps of a chain in the order of synthesis, each a method with its
// "level" in front.
Json ChainStepsJson(const KnowledgeBase& kb, const RouteChain& chain);

// The text of an answer `j`: indented by two, with a line end, made safe
// for a terminal with every text kept (platform/terminal_safe_text.h).
std::string JsonAnswerText(const Json& j);

}  // namespace kompendium

#endif  // KOMPENDIUM_CLI_JSON_OUTPUT_H_
