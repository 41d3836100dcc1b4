/*
 * Lists chains of a fixed length by walking backwards from the product, guided by reach sets built
 * forwards from S1. Refresh fills the sets, FirstCandidate uses them to skip substrates that
 * cannot finish in the levels left, Complete strings first candidates together, and Next steps on
 * from the chain delivered last. The sets are a snapshot while pairs are read from the table live,
 * so Refresh must follow a blocking.
 */
#include "route/chain_enumerator.h"

#include <algorithm>

namespace kompendium {

ChainEnumerator::ChainEnumerator(const SparseReactionTable& table, int s1,
                                 int p, int max_levels)
    : table_(table),
      s1_(s1),
      p_(p),
      max_levels_(std::clamp(max_levels, 0, kMaxRouteLevels)),
      words_(static_cast<size_t>(table.max_main()) / 64 + 1) {
  Refresh();
}

void ChainEnumerator::Refresh() {
  // Level k of a chain of L reactions asks set L - k: with L = 3, level 1 asks set 2 and level 3
  // asks set 0, which holds S1 alone.
  reach_.assign(static_cast<size_t>(max_levels_),
                std::vector<uint64_t>(words_, 0));
  // An S1 outside the main codes leaves the sets empty, so Next finds nothing.
  if (max_levels_ == 0 || s1_ < 1 || s1_ > table_.max_main()) return;
  reach_[0][static_cast<size_t>(s1_) / 64] |= uint64_t{1} << (s1_ % 64);
  // reach_[m + 1] holds every product of a usable cell whose first substrate
  // is in reach_[m].
  for (int m = 0; m + 1 < max_levels_; ++m) {
    const std::vector<uint64_t>& from = reach_[static_cast<size_t>(m)];
    std::vector<uint64_t>& to = reach_[static_cast<size_t>(m) + 1];
    for (size_t w = 0; w < words_; ++w) {
      // Each turn clears the lowest set bit; bit 3 of word 1 gives x = 67.
      for (uint64_t bits = from[w]; bits != 0; bits &= bits - 1) {
        const int x = static_cast<int>(w * 64) + __builtin_ctzll(bits);
        for (const SparseReactionTable::Entry& e : table_.ProductsOf(x)) {
          if (e.index < 1) continue;
          const size_t y = static_cast<size_t>(e.index);
          const uint64_t bit = uint64_t{1} << (y % 64);
          if ((to[y / 64] & bit) != 0) continue;
          if (CellHasUsablePair(table_, e.cell)) to[y / 64] |= bit;
        }
      }
    }
  }
}

bool ChainEnumerator::Reaches(int m, int code) const {
  if (m < 0 || m >= max_levels_ || code < 1 || code > table_.max_main()) {
    return false;
  }
  const size_t c = static_cast<size_t>(code);
  return (reach_[static_cast<size_t>(m)][c / 64] >> (c % 64) & 1) != 0;
}

bool ChainEnumerator::PairUsable(const RouteStep& step) const {
  return table_.Pair(step.first, step.product, step.pair).second_substrate > 0;
}

std::optional<RouteStep> ChainEnumerator::FirstCandidate(int level_limit, int k,
                                                         int x, int after_g,
                                                         int after_pair) const {
  const int levels_left = level_limit - k;
  const std::vector<SparseReactionTable::Entry>& column =
      table_.FirstSubstratesOf(x);
  // Starts at after_g itself, not past it, because that substrate may still hold later pairs. The
  // binary search relies on the column ascending by index.
  auto it = std::lower_bound(
      column.begin(), column.end(), std::max(after_g, 1),
      [](const SparseReactionTable::Entry& e, int g) { return e.index < g; });
  for (; it != column.end(); ++it) {
    const int g = it->index;
    if (!Reaches(levels_left, g)) continue;
    // After (5, 2), substrate 5 resumes at pair 3, while substrate 6 starts from its first filled
    // pair.
    const int after = g == after_g ? after_pair : 0;
    for (const NumberedPair& n : table_.Pairs(it->cell, PairWalk::kFilled)) {
      if (n.number > after) {
        return RouteStep{static_cast<int32_t>(g), static_cast<int32_t>(x),
                         static_cast<int32_t>(n.number)};
      }
    }
  }
  return std::nullopt;
}

bool ChainEnumerator::Complete(int level_limit, int k,
                               RouteChain& chain) const {
  for (; k <= level_limit; ++k) {
    const int x = k == 1 ? p_ : chain.back().first;
    std::optional<RouteStep> step = FirstCandidate(level_limit, k, x, 0, 0);
    if (!step) return false;
    chain.push_back(*step);
  }
  return true;
}

std::optional<RouteChain> ChainEnumerator::Next(int level_limit) {
  if (level_limit < 1 || level_limit > max_levels_) return std::nullopt;
  if (level_limit != last_level_) {
    last_level_ = level_limit;
    last_.clear();
    exhausted_ = false;
  }
  if (exhausted_) return std::nullopt;
  RouteChain chain;
  if (last_.empty()) {
    if (!Complete(level_limit, 1, chain)) {
      exhausted_ = true;
      return std::nullopt;
    }
    last_ = chain;
    return chain;
  }
  // The successor of the last chain: the deepest level k whose prefix
  // (levels 1 to k - 1) is still usable and that has a later candidate,
  // then the first completion below it.
  size_t usable_prefix = 0;
  // A blocked step takes everything deeper with it: if step 2 of 3 is blocked, the prefix is 1 and
  // k starts at 2. With all three usable, k starts at 3.
  while (usable_prefix < last_.size() && PairUsable(last_[usable_prefix])) {
    ++usable_prefix;
  }
  for (int k = std::min<int>(level_limit, static_cast<int>(usable_prefix) + 1);
       k >= 1; --k) {
    chain.assign(last_.begin(), last_.begin() + (k - 1));
    const RouteStep& was = last_[static_cast<size_t>(k) - 1];
    const int x = k == 1 ? p_ : chain.back().first;
    std::optional<RouteStep> step =
        FirstCandidate(level_limit, k, x, was.first, was.pair);
    if (!step) continue;
    chain.push_back(*step);
    // A candidate is reached from S1 in the levels left, so the completion
    // always succeeds while the reach sets are current.
    if (!Complete(level_limit, k + 1, chain)) continue;
    last_ = chain;
    return chain;
  }
  // Holds until another length is asked for; Refresh does not reset it, since blocking adds no
  // chain.
  exhausted_ = true;
  return std::nullopt;
}

}  // namespace kompendium
