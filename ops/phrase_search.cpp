#include "ops/phrase_search.h"

#include <vector>

#include "ops/method_text.h"
#include "platform/line_input.h"

namespace kompendium {

bool DescriptionContains(const std::string& description,
                         const std::string& phrase) {
  return !description.empty() && description.find(phrase) != std::string::npos;
}

void ListPhraseHits(Session& s, const std::string& phrase) {
  TextScreen& screen = s.io.screen();
  const KnowledgeBase& kb = s.kb;
  // Per description number: 0 not searched yet, 1 contains the phrase,
  // 2 does not.
  std::vector<uint8_t> verdict(kb.Descriptions.size(), 0);
  kb.ReactionTable.ForEachCell([&](int s1, int p, int32_t cell) {
    if (s1 < 1 || p < 1) return;
    for (const NumberedPair& n :
         kb.ReactionTable.Pairs(cell, PairWalk::kFilled)) {
      const SubstanceCode v = n.pair.second_substrate;
      const std::string& description = MethodDescription(s, n.pair.description);
      uint8_t& known = verdict[static_cast<size_t>(n.pair.description)];
      if (known == 0) known = DescriptionContains(description, phrase) ? 1 : 2;
      if (known != 1) continue;
      screen.PrintLine(kb.NameOfCode(s1) + "+" + kb.NameOfCode(v) + "=" +
                       kb.NameOfCode(p));
      screen.PrintLine(description);
    }
  });
  screen.PrintLine("Przeszukiwanie bazy dobieglo konca.");
}

void PhraseSearch(Session& s) {
  TextScreen& screen = s.io.screen();
  screen.Clear();
  screen.PrintLine(
      "Opcja: SZUKANIE FRAZY W OPISACH. Wazna jest wielkosc liter!");
  s.Phrase = InputItem(s.io, "Podaj fraze :");
  ListPhraseHits(s, s.Phrase);
}

}  // namespace kompendium
