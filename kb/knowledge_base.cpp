/*
 * Sizes the knowledge base's tables from its limits, which must be set beforehand, and derives the
 * AuxBase by which NameOfCode later picks the name table.
 */
#include "kb/knowledge_base.h"

#include <algorithm>

namespace kompendium {

int32_t AuxBaseFor(int64_t max_main) {
  // The loop runs on equality too: 9999 keeps 10000, while 10000 itself moves the base to 100000.
  int64_t base = kAuxBase;
  while (base <= max_main) base *= 10;
  return static_cast<int32_t>(base);
}

void KnowledgeBase::CreateTables() {
  CreateStringTables();
  CreateReactionTables();
}

void KnowledgeBase::CreateStringTables() {
  // A negative limit counts as 0 and leaves just entry 0; the added one makes the limit itself a
  // valid index.
  Descriptions.assign(
      static_cast<size_t>(std::max<int32_t>(0, MaxDescriptions)) + 1);
  MainNames.assign(static_cast<size_t>(std::max<int32_t>(0, MaxMain)) + 1);
  AuxNames.assign(static_cast<size_t>(std::max<int32_t>(0, MaxAux)) + 1);
  SelectionMarks.assign(
      static_cast<size_t>(std::max<int32_t>(0, std::max(MaxMain, MaxAux))) + 1,
      0);
  MainIndex.Clear();
  AuxIndex.Clear();
  AuxBase = AuxBaseFor(MaxMain);
}

void KnowledgeBase::CreateReactionTables() {
  ReactionTable.Create(MaxMain, MaxSlots);
  SubstrateCounts.assign(static_cast<size_t>(std::max<int32_t>(0, MaxMain)) + 1,
                         0);
  ProductCounts.assign(static_cast<size_t>(std::max<int32_t>(0, MaxMain)) + 1,
                       0);
}

std::string KnowledgeBase::NameOfCode(int64_t code) const {
  if (IsAux(code)) {
    size_t k = static_cast<size_t>(code - AuxBase);
    return k < AuxNames.size() ? std::string(AuxNames[k]) : std::string();
  }
  // Codes between the main table's end and AuxBase name nothing, such as 500 when MaxMain is 100.
  if (code < 0 || static_cast<size_t>(code) >= MainNames.size()) return {};
  return std::string(MainNames[static_cast<size_t>(code)]);
}

}  // namespace kompendium
