// The phrase search (key F): every method whose description contains a typed
// phrase, with exact case.
#ifndef KOMPENDIUM_OPS_PHRASE_SEARCH_H_
#define KOMPENDIUM_OPS_PHRASE_SEARCH_H_

#include <string>

#include "ops/method_rows.h"
#include "ui/session.h"

namespace kompendium {

// Prints every method whose description contains `phrase`, in (S1, P, pair)
// order, examining every pair (an empty pair is skipped): "S1+S2=P" with
// the names as stored, then the whole description. Each description is
// searched once however many pairs share it. Ends with the closing line.
void ListPhraseHits(Session& s, const std::string& phrase);

// The menu operation: heading, the phrase typed into Phrase ("Redo from
// start" for a line with a second item), then ListPhraseHits. No paging, no
// key wait; MenuKey is left as it was.
void PhraseSearch(Session& s);

}  // namespace kompendium

#endif  // KOMPENDIUM_OPS_PHRASE_SEARCH_H_
