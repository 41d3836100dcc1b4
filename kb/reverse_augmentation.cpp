#include "kb/reverse_augmentation.h"

#include <string>
#include <vector>

#include "kb/kb_error.h"

namespace kompendium {

void ReverseAugmentation(KnowledgeBase& kb, LoadReporter& reporter) {
  kb.QuietDuplicates = true;
  kb.ExchangeCount = 0;
  const SparseReactionTable& table = kb.ReactionTable;
  // The exchange goes by the names: the code of a name is the first code
  // holding it, found once per substance here instead of once per method.
  std::vector<SubstanceCode> first(static_cast<size_t>(kb.MainCount) + 1, 0);
  for (int32_t c = 1; c <= kb.MainCount; ++c) {
    first[static_cast<size_t>(c)] =
        kb.MainIndex.Find(kb.MainNames[static_cast<size_t>(c)]);
  }
  auto loaded = [&](int code) { return code >= 1 && code <= kb.MainCount; };
  table.ForEachCell([&](int s1, int p, int32_t cell) {
    // The walk reads the cell afresh at every step, so the insertions below
    // may grow the table while it runs.
    for (const NumberedPair& n : table.Pairs(cell, PairWalk::kLeading)) {
      const SubstanceCode v = n.pair.second_substrate;
      if (kb.IsAux(v)) continue;
      kb.DescriptionToUse = n.pair.description;
      // No new description is stored while DescriptionToUse is set, so the
      // view stays valid through the insertion.
      const std::string_view description =
          kb.DescriptionOf(kb.DescriptionToUse);
      InsertResult result;
      if (loaded(v) && loaded(p) && loaded(s1)) {
        result = InsertMethodCodes(kb, first[static_cast<size_t>(v)],
                                   first[static_cast<size_t>(p)],
                                   first[static_cast<size_t>(s1)], description);
        reporter.Inserted(kb, result,
                          {kb.MainNames[static_cast<size_t>(v)],
                           kb.MainNames[static_cast<size_t>(p)],
                           kb.MainNames[static_cast<size_t>(s1)], description});
      } else {
        // A code without a loaded name: the lookup of its (empty) name
        // decides, as for any name.
        const std::string second = kb.NameOfCode(v);
        const std::string product = kb.NameOfCode(p);
        const std::string first_name = kb.NameOfCode(s1);
        result = InsertMethod(kb, second, product, first_name, description);
        reporter.Inserted(kb, result,
                          {second, product, first_name, description});
      }
      if (IsFatal(result.outcome)) FailWith(FailureLines(kb, result));
      if (result.outcome == InsertOutcome::kStored) ++kb.ExchangeCount;
    }
  });
  kb.DescriptionToUse = -1;
  kb.TotalMethodCount = kb.ExchangeCount + kb.BaseMethodCount;
}

}  // namespace kompendium
