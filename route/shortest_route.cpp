/*
 * Runs the shortest-route dialogue. The prompts fill the session with both ends, the search
 * computes its full answer at once, and the display then replays that answer as a series of
 * passes. The result stays in the session's ShownRoute and RouteFound, and the loop searches again
 * between the same ends after each N.
 */
#include "route/shortest_route.h"

#include <optional>
#include <string>

#include "ops/list_pager.h"
#include "route/block_reaction.h"
#include "route/route_prompts.h"
#include "route/route_step_line.h"
#include "route/shortest_chain.h"
#include "ui/key_waits.h"

namespace kompendium {

void PrintPassLine(TextScreen& screen, int level, bool found) {
  screen.Print("Poszukiwanie drogi dla");
  screen.PrintNumber(level);
  screen.Print(" poziomow zakonczone ");
  screen.PrintLine(found ? "sukcesem." : "porazka.");
}

void PrintClosingLine(TextScreen& screen, bool found) {
  if (found) {
    screen.PrintLine(
        "Powyzsza droga zostala znaleziona. Wcisnij N jesli chcesz inna.");
  } else {
    screen.Print("Nie udalo sie znalezc drogi w liczbie poziomow:");
    screen.PrintNumber(kShortestRouteLevels);
    screen.NewLine();
  }
}

void ShowShortestRoute(Session& s) {
  TextScreen& screen = s.io.screen();
  screen.PrintLine(s.kb.UpperName(s.Substrate1Name) + "->" +
                   s.kb.UpperName(s.ProductName));
  // Emptied first, so that a failed search does not leave the previous route in the session.
  s.ShownRoute.clear();
  const ShortestChain found =
      FindShortestChain(s.kb.ReactionTable, s.Substrate1Code, s.ProductCode,
                        kShortestRouteLevels);
  // For a chain of 3 steps, passes 1 and 2 print failure, and pass 3 prints steps 3, 2, 1 and then
  // success.
  for (int level = 1; level <= found.levels; ++level) {
    s.LevelLimit = level;
    s.RouteFound = false;
    if (level == found.levels && found.chain) {
      const std::optional<RouteChain>& chain = found.chain;
      s.RouteFound = true;
      s.ShownRoute = *chain;
      // Deepest level first, as the recursive search printed while it
      // unwound: the lines read in the order of synthesis.
      for (int k = static_cast<int>(chain->size()); k >= 1; --k) {
        const RouteStep& step = (*chain)[static_cast<size_t>(k) - 1];
        PrintRouteStepLine(s, k, step);
        // This can pause in the middle of a route, because the line counter carries over from
        // earlier listings.
        AdvanceListLine(s);
      }
    }
    PrintPassLine(screen, level, s.RouteFound);
    if (s.RouteFound) break;
  }
  PrintClosingLine(screen, s.RouteFound);
}

void FindShortestRoute(Session& s) {
  TextScreen& screen = s.io.screen();
  screen.Clear();
  screen.Print(std::string(21, ' ') +
               "Procedura podaje najkrotsza droge S1->P.");
  AskRouteEnds(s, 3);
  // Cleared once, outside the loop, so that later searches are printed below the earlier ones.
  screen.Clear();
  for (;;) {
    ShowShortestRoute(s);
    WaitKeyOrQuit(s.io, s.MenuKey);
    if (UpperAscii(s.MenuKey) != "N") return;
    // Blocking changes the table that the next turn searches, so the blocked method no longer
    // takes part.
    BlockReaction(s);
  }
}

}  // namespace kompendium
