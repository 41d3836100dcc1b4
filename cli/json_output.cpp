/*
 * Builds the JSON pieces that the commands put into their answers, with names and descriptions
 * turned into UTF-8. FillMethod adds its keys to an object the caller has begun, so a step can
 * carry its level in front: the ordered JSON type keeps keys as inserted.
 */
#include "cli/json_output.h"

#include "platform/cp437.h"
#include "platform/terminal_safe_text.h"
#include "route/route_chain.h"

namespace kompendium {

Json SubstanceJson(const KnowledgeBase& kb, int code) {
  Json j;
  j["code"] = code;
  j["name"] = DataTextToUtf8(kb.NameOfCode(code));
  j["auxiliary"] = kb.IsAux(code);
  return j;
}

namespace {

void FillMethod(Json& j, const KnowledgeBase& kb, const MethodRow& row) {
  // A negative number wraps to a huge one here, so the bound check below gives it an empty text
  // too.
  const size_t number = static_cast<size_t>(row.description);
  j["first"] = SubstanceJson(kb, row.first);
  j["second"] = SubstanceJson(kb, row.second);
  j["product"] = SubstanceJson(kb, row.product);
  j["pair"] = row.pair;
  j["description_number"] = row.description;
  j["description"] = DataTextToUtf8(
      number < kb.Descriptions.size() ? kb.Descriptions[number] : "");
}

}  // namespace

Json MethodJson(const KnowledgeBase& kb, const MethodRow& row) {
  Json j;
  FillMethod(j, kb, row);
  return j;
}

Json ChainStepsJson(const KnowledgeBase& kb, const RouteChain& chain) {
  Json steps = Json::array();
  // Levels count down: three steps come out as 3, 2, 1, and an empty chain gives [].
  for (size_t k = chain.size(); k >= 1; --k) {
    Json step;
    step["level"] = k;
    FillMethod(step, kb, MethodOfStep(kb.ReactionTable, chain[k - 1]));
    steps.push_back(std::move(step));
  }
  return steps;
}

std::string JsonAnswerText(const Json& j) {
  return TerminalSafeJson(j.dump(2)) + "\n";
}

}  // namespace kompendium
