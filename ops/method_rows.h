// The method listings as data: which methods a product query, a substrate
// query, a substrate pair query and a phrase search find, in the order the
// screens list them. The screens and the command line both render these.
#ifndef KOMPENDIUM_OPS_METHOD_ROWS_H_
#define KOMPENDIUM_OPS_METHOD_ROWS_H_

#include <algorithm>
#include <cstdint>
#include <functional>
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

// Whether a phrase occurs in a description byte for byte. An empty phrase
// occurs in every description that is not empty, never in an empty one. The
// phrase is prepared once (a skip table), so many descriptions are searched
// fast.
class PhraseMatcher {
 public:
  explicit PhraseMatcher(const std::string& phrase)
      : phrase_(phrase), searcher_(phrase_.begin(), phrase_.end()) {}
  bool operator()(std::string_view description) const {
    return !description.empty() &&
           (phrase_.empty() ||
            std::search(description.begin(), description.end(), searcher_) !=
                description.end());
  }

 private:
  std::string phrase_;
  std::boyer_moore_horspool_searcher<std::string::const_iterator> searcher_;
};

// True when `phrase` occurs in `description` (PhraseMatcher).
bool DescriptionContains(const std::string& description,
                         const std::string& phrase);

// Every method whose description contains `phrase`, in (S1, P, pair) order,
// every pair examined (an empty pair is skipped). Every description is
// searched once, in one pass in number order before the table is walked; a
// phrase that no description holds gives nothing without a walk (the
// insertion stores only numbers of the description table).
std::vector<MethodRow> PhraseMatches(const KnowledgeBase& kb,
                                     const std::string& phrase);

}  // namespace kompendium

#endif  // KOMPENDIUM_OPS_METHOD_ROWS_H_
