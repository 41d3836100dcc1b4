// The shortest-route search over the reaction table, exact and fast.
//
// A pass with depth limit L is a depth-first search backwards from the
// product P: at level k (1 for the reaction that gives P) the candidates are
// the usable pairs (g, X, h) of the product X by ascending first substrate g
// and ascending pair h; a candidate g = S1 ends the chain, any other g is
// followed one level deeper, up to L levels. The first chain met is the
// result. FirstChain returns exactly that chain without walking the dead
// branches: the distances from S1 over the current table (the fewest
// reactions leading from S1 to each substance) are computed once per search,
// layer by layer as the passes need them (pass L needs the distances up to
// L - 1), and a candidate g is entered at level k only when S1 reaches it
// within the L - k levels left. Every entered candidate then leads to a chain,
// so no branch is ever left again and a pass costs one scan of the candidates
// per level.
//
// Before the first pass the search settles whether any chain of at most
// max_levels reactions exists at all, by two breadth-first walks that meet in
// the middle: forwards from S1 (the distances above) and backwards from P,
// each step taken on the side whose frontier is smaller. When there is none,
// every pass fails at once; so a product made from few substances, or a start
// that reaches few, costs a walk over those few, whatever the other side's
// size. When they meet, the walks give the fewest reactions D: the passes
// below D fail at once, and the pass of D needs no distances beyond the
// forward walk's: a candidate nearer to P than the meeting layer is within
// reach exactly when it lies on a shortest chain, and those substances are
// marked by one walk from the meeting layer over the backward walk's own
// substances. So in a network whose hubs reach everything in a few steps,
// the shortest route costs the two small walks, not a walk over the whole
// network. Only a pass beyond D computes the distances up to its limit.
//
// The per-substance arrays and the frontiers live in a workspace that is
// kept from one search to the next (one per search alive at a time on a
// thread), so a search pays neither allocation nor clearing: every value is
// stored relative to a base that moves on with each search, and a value
// below the current base reads as unknown.
#ifndef KOMPENDIUM_ROUTE_BACKWARD_SEARCH_H_
#define KOMPENDIUM_ROUTE_BACKWARD_SEARCH_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kb/reaction_table.h"
#include "route/route_chain.h"

namespace kompendium {

class BackwardSearch {
 public:
  // Reads the table as it is now; the search must not outlive a change of
  // it. Distances are computed up to `max_levels`.
  BackwardSearch(const SparseReactionTable& table, int s1, int p,
                 int max_levels);
  ~BackwardSearch();
  BackwardSearch(const BackwardSearch&) = delete;
  BackwardSearch& operator=(const BackwardSearch&) = delete;

  // The first chain of the pass with depth limit `level_limit`
  // (1..max_levels), or nothing when the pass finds none.
  std::optional<RouteChain> FirstChain(int level_limit);

  // The fewest reactions from S1 to `code`: 0 for S1 itself, above
  // max_levels when S1 does not reach it within max_levels.
  int DistanceTo(int code);

  // False when no chain of at most max_levels reactions leads from S1 to P,
  // so that every pass fails. True also for S1 = P, which the passes decide.
  bool RouteWithinLimit();

 private:
  struct Workspace;
  // The workspaces of this thread that no search holds now.
  static std::vector<std::unique_ptr<Workspace>>& IdleWorkspaces();

  // Extends the distances to every substance S1 reaches within `levels`.
  void ExpandTo(int levels);
  // The distance as far as known: above `known_` when not within it.
  int KnownDistance(int code) const;
  // The walks of RouteWithinLimit; they set shortest_ when they meet.
  bool MeetWithinLimit();
  // Marks the substances on shortest chains between the walks' meeting
  // layer and P (Workspace::on_path).
  void MarkShortestBeyondMiddle();
  // Whether S1 reaches g within `levels_left` reactions, g being a
  // candidate at `level` of a pass whose limit is at most shortest_ when
  // the distances are not complete that far.
  bool LeadsFromS1Within(int g, int levels_left, int level);

  const SparseReactionTable& table_;
  int s1_;
  int p_;
  int max_levels_;
  std::unique_ptr<Workspace> work_;
  int known_ = 0;                // distances up to this are complete
  int route_within_limit_ = -1;  // RouteWithinLimit once decided: 0 or 1
  int back_known_ = 0;   // the backward walk's depth: steps to P complete
  int shortest_ = 0;     // the fewest reactions when the walks met, else 0
  bool marked_ = false;  // MarkShortestBeyondMiddle done
};

}  // namespace kompendium

#endif  // KOMPENDIUM_ROUTE_BACKWARD_SEARCH_H_
