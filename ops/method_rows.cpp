/*
 * Collects methods from the sparse reaction table as rows, looked up by product, first substrate,
 * substrate pair or description phrase. Every table walk goes through one helper that turns a
 * cell's pairs into rows, and the caller picks which pairs the walk delivers. Rows keep the order
 * in which the table hands them out.
 */
#include "ops/method_rows.h"

namespace kompendium {

namespace {

// Calls f(row) for the methods of stored cell `cell` of (s1, p) that `walk`
// delivers.
template <typename F>
void ForEachMethod(const SparseReactionTable& table, int s1, int p,
                   int32_t cell, PairWalk walk, F&& f) {
  for (const NumberedPair& n : table.Pairs(cell, walk)) {
    // A skipped pair does not renumber those after it, since each row takes n.number from the
    // table.
    if (n.pair.second_substrate <= 0) continue;
    f(MethodRow{static_cast<SubstanceCode>(s1), n.pair.second_substrate,
                static_cast<SubstanceCode>(p), n.number, n.pair.description});
  }
}

}  // namespace

std::vector<MethodRow> MethodsForProduct(const KnowledgeBase& kb,
                                         SubstanceCode p) {
  std::vector<MethodRow> rows;
  const SparseReactionTable& table = kb.ReactionTable;
  for (const SparseReactionTable::Entry& e : table.FirstSubstratesOf(p)) {
    if (e.index < 1) continue;
    ForEachMethod(table, e.index, p, e.cell, PairWalk::kFilled,
                  [&](const MethodRow& row) { rows.push_back(row); });
  }
  return rows;
}

std::vector<MethodRow> MethodsOfSubstrate(const KnowledgeBase& kb,
                                          SubstanceCode s1) {
  std::vector<MethodRow> rows;
  const SparseReactionTable& table = kb.ReactionTable;
  for (const SparseReactionTable::Entry& e : table.ProductsOf(s1)) {
    if (e.index < 1) continue;
    // MethodsOfPair filters this result, so changing the walk here changes both queries.
    ForEachMethod(table, s1, e.index, e.cell, PairWalk::kLeading,
                  [&](const MethodRow& row) { rows.push_back(row); });
  }
  return rows;
}

std::vector<MethodRow> MethodsOfPair(const KnowledgeBase& kb, SubstanceCode s1,
                                     SubstanceCode s2) {
  std::vector<MethodRow> rows;
  // Only s1 is tried as first substrate; a method stored just under (s2, s1) is not found.
  for (const MethodRow& row : MethodsOfSubstrate(kb, s1)) {
    if (row.second == s2) rows.push_back(row);
  }
  return rows;
}

bool DescriptionContains(const std::string& description,
                         const std::string& phrase) {
  return PhraseMatcher(phrase)(description);
}

std::vector<MethodRow> PhraseMatches(const KnowledgeBase& kb,
                                     const std::string& phrase) {
  std::vector<MethodRow> rows;
  // One flag per description number, so each text is matched once however many pairs refer to it;
  // entry 0 stays unset.
  std::vector<uint8_t> contains(kb.Descriptions.size(), 0);
  const PhraseMatcher matches(phrase);
  size_t found = 0;
  for (size_t d = 1; d < kb.Descriptions.size(); ++d) {
    contains[d] = matches(kb.Descriptions[d]) ? 1 : 0;
    found += contains[d];
  }
  // Without a hit the table is not walked, and the result is empty even if a pair has an unknown
  // description number.
  if (found == 0) return rows;
  const SparseReactionTable& table = kb.ReactionTable;
  table.ForEachCell([&](int s1, int p, int32_t cell) {
    if (s1 < 1 || p < 1) return;
    ForEachMethod(table, s1, p, cell, PairWalk::kFilled,
                  [&](const MethodRow& row) {
                    // This test has to precede the lookup in contains: a number such as -1, cast
                    // to size_t, would index far past its end.
                    if (!kb.HasDescription(row.description)) {
                      rows.push_back(row);  // the screen reports the number
                      return;
                    }
                    if (contains[static_cast<size_t>(row.description)] != 0) {
                      rows.push_back(row);
                    }
                  });
  });
  return rows;
}

}  // namespace kompendium
