#include "kb/load_reporter.h"

#include "kb/knowledge_base.h"

namespace kompendium {

namespace {

// The loaded name of a code.
std::string_view NameOf(const KnowledgeBase& kb, SubstanceCode code) {
  return kb.IsAux(code) ? kb.AuxNames[static_cast<size_t>(code - kb.AuxBase)]
                        : kb.MainNames[static_cast<size_t>(code)];
}

}  // namespace

MethodText ReportedMethod(const KnowledgeBase& kb, const InsertResult& result,
                          SubstanceCode s1, SubstanceCode p, SubstanceCode s2,
                          std::string_view d) {
  if (result.outcome == InsertOutcome::kStored) return {{}, {}, {}, d};
  return {NameOf(kb, s1), NameOf(kb, p), NameOf(kb, s2), d};
}

}  // namespace kompendium
