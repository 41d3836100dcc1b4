/*
 * Lists the chains from S1 to P on screen, shortest level first, pausing for a key after each
 * chain or negative result. The prompts must fill in both end codes before the listing starts,
 * since the enumerator is built from them. RouteFound and ShownRoute are set before each key wait,
 * so a block acts on the chain just printed.
 */
#include "route/route_enumeration.h"

#include <optional>
#include <string>

#include "platform/key_text.h"
#include "route/block_reaction.h"
#include "route/chain_enumerator.h"
#include "route/route_prompts.h"
#include "route/route_step_line.h"
#include "ui/key_waits.h"

namespace kompendium {

namespace {

void PrintChainNumber(TextScreen& screen, int number) {
  screen.SetColor(7);
  screen.Print("Droga nr.");
  screen.SetColor(15);
  screen.PrintNumber(number);
  screen.SetColor(7);
  screen.Print("Inny klawisz-dalsze. ");
  screen.SetColor(15);
  screen.Print("N");
  screen.SetColor(7);
  screen.PrintLine("-chwilowe wylaczenie danej reakcji z bazy.");
}

}  // namespace

void ListRoutes(Session& s) {
  TextScreen& screen = s.io.screen();
  ChainEnumerator chains(s.kb.ReactionTable, s.Substrate1Code, s.ProductCode,
                         kEnumerationLevels);
  // Runs on across levels and blocks, so the limit covers the whole run.
  int route_count = 0;
  for (int level = 1; level <= kEnumerationLevels; ++level) {
    s.LevelLimit = level;
    screen.Print("Zamierzona synteza : ");
    screen.SetColor(15);
    screen.PrintLine(s.kb.UpperName(s.Substrate1Name) + "->" +
                     s.kb.UpperName(s.ProductName));
    screen.SetColor(7);
    for (;;) {
      s.RouteFound = false;
      s.ShownRoute.clear();
      if (std::optional<RouteChain> chain = chains.Next(level)) {
        s.RouteFound = true;
        s.ShownRoute = *chain;
        // Level 1 is the reaction that gives P, so counting down prints from S1 onwards: for A ->
        // B -> K, level 2 (A -> B) comes before level 1 (B -> K).
        for (int k = level; k >= 1; --k) {
          const RouteStep& step = (*chain)[static_cast<size_t>(k) - 1];
          PrintRouteStepLine(s, k, step);
        }
        ++route_count;
        // Tested after the steps are printed, so chain 334 appears without a number, followed by
        // the limit text.
        if (route_count > kEnumerationChainLimit) {
          screen.PrintLine(
              "Program podal pierwszych 333 mozliwosci. Inne mozliwe reakcje "
              "mozna osiagnac");
          screen.PrintLine(
              "po wczesniejszym wylaczeniu niektorych reakcji z bazy "
              "kalwiszem N.");
          WaitKeyOrQuit(s.io, s.MenuKey);
          return;
        }
        PrintChainNumber(screen, route_count);
      } else {
        screen.Print("Przeszukiwanie bazy dla");
        screen.PrintNumber(level);
        screen.Print(" poziomow dalo wynik negatywny. Wcisnij klawisz...");
      }
      WaitKey(s.io, s.MenuKey);
      // After a negative result ShownRoute is empty, so N has nothing to block.
      if (UpperAscii(s.MenuKey) == "N" && s.RouteFound) {
        BlockReaction(s);
        // The table has just changed, so the enumerator must be refreshed before the next chain is
        // requested.
        chains.Refresh();
      }
      if (s.MenuKey == kKeyEsc || s.MenuKey == kKeyBackspace) {
        screen.NewLine();
        screen.NewLine();
        return;
      }
      // Only a negative result moves on to the next level.
      if (!s.RouteFound) break;
    }
    screen.SetColor(15);
    screen.Print("Podano wszystkie drogi reakcji  dla  liczby poziomow:");
    screen.PrintNumber(level);
    screen.NewLine();
    screen.Print("Rozpoczynam szukanie drogi wiodacej poprzez poziomow:");
    screen.PrintNumber(level + 1);
    screen.NewLine();
    screen.SetColor(7);
  }
}

void EnumerateRoutes(Session& s) {
  TextScreen& screen = s.io.screen();
  screen.Clear();
  screen.PrintLine(std::string(24, ' ') +
                   "Procedura podaje 333 drogi S1 -> S2 -> ... -> P");
  screen.PrintLine(std::string(40, ' ') + "bez chwilowego usuwania z bazy.");
  screen.PrintLine(std::string(40, ' ') + "       Napisana: 11 marca 2000.");
  AskRouteEnds(s, 5);
  screen.Clear();
  ListRoutes(s);
}

}  // namespace kompendium
