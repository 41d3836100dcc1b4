#include "kb/append_decision.h"

#include "kb/insert_method.h"

namespace kompendium {

void TakeOtherProgramsMethod(KnowledgeBase& kb, const MethodRecord& r) {
  InsertMethod(kb, r.s1, r.p, r.s2, r.description);
  // With the same substance as both substrates the exchanged form is the
  // method itself.
  if (kb.MainIndex.Find(r.s2) != 0 && r.s2 != r.s1) {
    InsertMethod(kb, r.s2, r.p, r.s1, r.description);
  }
}

}  // namespace kompendium
