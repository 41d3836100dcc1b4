#include "kb/reverse_augmentation.h"

#include <string>

#include "kb/kb_error.h"

namespace kompendium {

void ReverseAugmentation(KnowledgeBase& kb, LoadReporter& reporter) {
  kb.QuietDuplicates = true;
  kb.ExchangeCount = 0;
  const SparseReactionTable& table = kb.ReactionTable;
  table.ForEachCell([&](int s1, int p, int32_t cell) {
    const std::string product = kb.NameOfCode(p);
    const std::string first = kb.NameOfCode(s1);
    // The walk reads the cell afresh at every step, so the insertions below
    // may grow the table while it runs.
    for (const NumberedPair& n : table.Pairs(cell, PairWalk::kLeading)) {
      const SubstanceCode v = n.pair.second_substrate;
      if (kb.IsAux(v)) continue;
      kb.DescriptionToUse = n.pair.description;
      const std::string second = kb.NameOfCode(v);
      const std::string description = kb.DescriptionOf(kb.DescriptionToUse);
      const InsertResult result =
          InsertMethod(kb, second, product, first, description);
      reporter.Inserted(kb, result, {second, product, first, description});
      if (IsFatal(result.outcome)) FailWith(FailureLines(kb, result));
      if (result.outcome == InsertOutcome::kStored) ++kb.ExchangeCount;
    }
  });
  kb.DescriptionToUse = -1;
  kb.TotalMethodCount = kb.ExchangeCount + kb.BaseMethodCount;
}

}  // namespace kompendium
