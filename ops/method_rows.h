// The method listings as data: which methods a product query, a substrate
// query, a substrate pair query and a phrase search find, in the order the
// screens list them. The screens and the command line both render these.
#ifndef KOMPENDIUM_OPS_METHOD_ROWS_H_
#define KOMPENDIUM_OPS_METHOD_ROWS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "kb/knowledge_base.h"

namespace kompendium {

// One stored method: pair number `pair` of cell (first, product), with
// second substrate `second` and description number `description`.
struct MethodRow {
  SubstanceCode first = 0;
  SubstanceCode second = 0;
  SubstanceCode product = 0;
  int32_t pair = 0;
  int32_t description = 0;
  bool operator==(const MethodRow&) const = default;
};

// Every method that makes product p, by ascending first substrate and within
// one by pair. Every pair is examined: an empty (blocked) pair is skipped and
// does not end the scan of its cell.
std::vector<MethodRow> MethodsForProduct(const KnowledgeBase& kb,
                                         SubstanceCode p);

// Every method stored with first substrate s1, by ascending product and
// within one by pair, each cell read up to its first empty pair.
std::vector<MethodRow> MethodsOfSubstrate(const KnowledgeBase& kb,
                                          SubstanceCode s1);

// The methods of MethodsOfSubstrate(s1) whose second substrate is s2.
std::vector<MethodRow> MethodsOfPair(const KnowledgeBase& kb, SubstanceCode s1,
                                     SubstanceCode s2);

// True when `phrase` occurs in `description` byte for byte. An empty phrase
// occurs in every description that is not empty, never in an empty one.
bool DescriptionContains(const std::string& description,
                         const std::string& phrase);

// Every method whose description contains `phrase`, in (S1, P, pair) order,
// every pair examined (an empty pair is skipped). Each description is
// searched once however many pairs share it.
std::vector<MethodRow> PhraseMatches(const KnowledgeBase& kb,
                                     const std::string& phrase);

}  // namespace kompendium

#endif  // KOMPENDIUM_OPS_METHOD_ROWS_H_
