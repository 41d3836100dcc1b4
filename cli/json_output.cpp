#include "cli/json_output.h"

#include "platform/cp437.h"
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
  for (size_t k = chain.size(); k >= 1; --k) {
    Json step;
    step["level"] = k;
    FillMethod(step, kb, MethodOfStep(kb.ReactionTable, chain[k - 1]));
    steps.push_back(std::move(step));
  }
  return steps;
}

std::string JsonAnswerText(const Json& j) {
  const std::string dumped = j.dump(2);
  std::string text;
  text.reserve(dumped.size() + 1);
  auto escape = [&text](unsigned code) {
    static const char kHex[] = "0123456789abcdef";
    text += "\\u00";
    text += kHex[code >> 4];
    text += kHex[code & 0xF];
  };
  // The dump is UTF-8, where U+0080..U+009F are C2 80..C2 9F; outside the
  // strings it holds only ASCII.
  for (size_t i = 0; i < dumped.size(); ++i) {
    const auto byte = static_cast<unsigned char>(dumped[i]);
    const auto next =
        i + 1 < dumped.size() ? static_cast<unsigned char>(dumped[i + 1]) : 0u;
    if (byte == 0x7F) {
      escape(byte);
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      escape(next);
      ++i;
    } else {
      text += dumped[i];
    }
  }
  text += "\n";
  return text;
}

}  // namespace kompendium
