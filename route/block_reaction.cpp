#include "route/block_reaction.h"

#include <string>

#include "platform/line_input.h"
#include "route/route_chain.h"

namespace kompendium {

void BlockReaction(Session& s) {
  TextScreen& screen = s.io.screen();
  const int level = InputNumber(
      s.io, "Podaj numer poziomu, ktorego przejscie ci nie odpowiada:");
  screen.PrintLine(
      "Wykasuje te reakcje na chwile z bazy wiedzy. Trzeba ja bedze potem "
      "zaladowac.");
  const bool in_table = level >= 1 && level <= kMaxRouteLevels;
  const auto& row = s.RouteSteps[in_table ? static_cast<size_t>(level) : 0];
  const int g = row[1];
  const int x = row[2];
  const int h = row[3];
  if (!in_table || g == 0 || x == 0 || h == 0) {
    screen.PrintLine("Nie ma takiej reakcji w wygenerowanej powyzej drodze !");
    return;
  }
  KnowledgeBase& kb = s.kb;
  const int s2 = kb.ReactionTable.At(g, x, h);
  screen.PrintLine("Zablokowano reakcje:" + UpperAscii(kb.NameOfCode(g)) +
                   " + " + UpperAscii(kb.NameOfCode(s2)) + " -> " +
                   UpperAscii(kb.NameOfCode(x)));
  kb.ReactionTable.Set(g, x, h, 0);
  kb.ReactionTable.Set(g, x, h + 1, 0);
}

}  // namespace kompendium
