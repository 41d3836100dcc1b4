/*
 * Asks for a phrase and prints the methods whose descriptions hold it. PhraseSearch keeps the
 * typed phrase in the session and passes it to ListPhraseHits, which takes its rows from
 * PhraseMatches.
 */
#include "ops/phrase_search.h"

#include <vector>

#include "ops/method_text.h"
#include "platform/line_input.h"

namespace kompendium {

void ListPhraseHits(Session& s, const std::string& phrase) {
  TextScreen& screen = s.io.screen();
  const KnowledgeBase& kb = s.kb;
  for (const MethodRow& row : PhraseMatches(kb, phrase)) {
    // Fetched before the names are printed, so a bad number ends the program without a
    // half-printed hit.
    const std::string_view description = MethodDescription(s, row.description);
    screen.PrintLine(kb.NameOfCode(row.first) + "+" +
                     kb.NameOfCode(row.second) + "=" +
                     kb.NameOfCode(row.product));
    screen.PrintLine(description);
  }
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
