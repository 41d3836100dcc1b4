/*
 * Turns a typed level into one step of ShownRoute and zeroes that step's pair in the reaction
 * table, naming the reaction on screen.
 */
#include "route/block_reaction.h"

#include <string>

#include "platform/line_input.h"
#include "route/route_types.h"

namespace kompendium {

void BlockReaction(Session& s) {
  TextScreen& screen = s.io.screen();
  const int level = InputNumber(
      s.io, "Podaj numer poziomu, ktorego przejscie ci nie odpowiada:");
  screen.PrintLine(
      "Wykasuje te reakcje na chwile z bazy wiedzy. Trzeba ja bedze potem "
      "zaladowac.");
  // The test below 1 comes first, so the cast never sees a negative level.
  if (level < 1 || static_cast<size_t>(level) > s.ShownRoute.size()) {
    screen.PrintLine("Nie ma takiej reakcji w wygenerowanej powyzej drodze !");
    return;
  }
  const RouteStep& step = s.ShownRoute[static_cast<size_t>(level) - 1];
  KnowledgeBase& kb = s.kb;
  // Read before Block zeroes the pair, since the message still needs its second substrate.
  const MethodPair pair =
      kb.ReactionTable.Pair(step.first, step.product, step.pair);
  screen.PrintLine(
      "Zablokowano reakcje:" + kb.UpperName(kb.NameOfCode(step.first)) + " + " +
      kb.UpperName(kb.NameOfCode(pair.second_substrate)) + " -> " +
      kb.UpperName(kb.NameOfCode(step.product)));
  kb.ReactionTable.Block(step.first, step.product, step.pair);
}

}  // namespace kompendium
