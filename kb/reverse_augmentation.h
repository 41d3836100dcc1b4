// The reverse augmentation: after loading, every method whose second
// substrate is a main substance is stored a second time with its two
// substrates exchanged, under the same description number, so that it is
// found from either substrate.
#ifndef KOMPENDIUM_KB_REVERSE_AUGMENTATION_H_
#define KOMPENDIUM_KB_REVERSE_AUGMENTATION_H_

#include "kb/knowledge_base.h"
#include "kb/load_reporter.h"

namespace kompendium {

// Walks the cells in (S1, P) order while adding to them, so a reverse pair
// stored in a cell that the walk reaches later is visited again (and then
// found present). ExchangeCount counts the pairs really added;
// TotalMethodCount becomes BaseMethodCount + ExchangeCount. Leaves
// DescriptionToUse at -1 and QuietDuplicates at 1. Every insertion is
// reported; a full cell stops the pass with a KbError.
void ReverseAugmentation(KnowledgeBase& kb, LoadReporter& reporter);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_REVERSE_AUGMENTATION_H_
