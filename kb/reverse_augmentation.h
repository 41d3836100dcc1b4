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
//
// Where the result is sure to be the same (every code a loaded name of its
// own, no empty pair before a filled one, no insertion fatal), the pairs
// are exchanged as one batch (insertion_batch.h) rather than one by one:
// then the exchanges that the walk would find present by their own source
// are neither made nor reported, and the reports come after the table is
// complete.
void ReverseAugmentation(KnowledgeBase& kb, LoadReporter& reporter);

// The same walk always one insertion at a time, reporting every insertion
// as it is made: what ReverseAugmentation must equal.
void ReverseAugmentationOneByOne(KnowledgeBase& kb, LoadReporter& reporter);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_REVERSE_AUGMENTATION_H_
