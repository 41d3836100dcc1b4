#include "kb/reverse_augmentation.h"

#include <string>

#include "kb/insert_method.h"

namespace kompendium {

void ReverseAugmentation(KnowledgeBase& kb, Console& io) {
  kb.QuietDuplicates = 1;
  kb.ExchangeCount = 0;
  SparseReactionTable& table = kb.ReactionTable;
  table.ForEachCell([&](int s1, int p, int32_t cell) {
    const std::string product = kb.NameOfCode(p);
    const std::string first = kb.NameOfCode(s1);
    // The cell's slots are read afresh after every insertion: inserting may
    // move the table's storage.
    for (int k = 1; k + 1 <= table.max_slots(); k += 2) {
      const int16_t v = table.Slots(cell)[k - 1];
      if (v == 0) return;
      if (KnowledgeBase::IsAux(v)) continue;
      kb.DescriptionToUse = table.Slots(cell)[k];
      const size_t number = static_cast<size_t>(kb.DescriptionToUse);
      const std::string description =
          number < kb.Descriptions.size() ? kb.Descriptions[number] : "";
      if (InsertMethod(kb, io, kb.NameOfCode(v), product, first, description) ==
          InsertOutcome::kStored) {
        ++kb.ExchangeCount;
      }
    }
  });
  kb.DescriptionToUse = -1;
  kb.TotalMethodCount = kb.ExchangeCount + kb.BaseMethodCount;

  TextScreen& screen = io.screen();
  screen.Print("Dodano ");
  screen.SetColor(15);
  screen.PrintNumber(kb.ExchangeCount);
  screen.SetColor(7);
  screen.PrintLine(" metod poprzez zamiane substratow miejscami.");
}

}  // namespace kompendium
