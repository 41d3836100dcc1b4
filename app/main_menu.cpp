/*
 * Draws the menu bar, waits for one key and offers it to each entry of a table in turn, pass after
 * pass. The key travels in s.MenuKey, which is read anew at each entry, so what an operation
 * leaves there steers the rest of the pass. The loop has no exit of its own: OperationAbandoned is
 * caught and the next pass begins, while another exception, such as the ProgramEnd of ESC, goes on
 * to the caller.
 */
#include "app/main_menu.h"

#include "app/key_help.h"
#include "app/menu_operations.h"
#include "platform/key_text.h"
#include "platform/program_end.h"
#include "ui/key_waits.h"

namespace kompendium {

bool MenuKeyMatches(const MenuEntry& entry, const std::string& key) {
  if (entry.also_enter && key == kKeyEnter) return true;
  return UpperAscii(key) == std::string(1, entry.letter);
}

void DrawMenuItem(TextScreen& screen, std::string_view text) {
  // On an empty view substr(1) would throw std::out_of_range.
  if (text.empty()) return;
  screen.SetColor(15);
  screen.Print(text.substr(0, 1));
  screen.SetColor(7);
  screen.Print(text.substr(1));
}

void DrawMenuBar(Session& s) {
  TextScreen& screen = s.io.screen();
  screen.Locate(23, 1);
  screen.Print(std::string(79, ' '));
  screen.Locate(22, 1);
  screen.PrintLine(s.NoticeLine);
  screen.Locate(24, 1);
  DrawMenuItem(screen, "Wyglad bazy  ");
  DrawMenuItem(screen, "Syntezy S1+?=P  ");
  DrawMenuItem(screen, "Reakcje:S1+S2=? ");
  DrawMenuItem(screen, "Produkty ?+?=P <ENTER> ");
  DrawMenuItem(screen, "Think !");
  screen.Locate(25, 1);
  // Printed in the colour 7 left by the item before, so that the marked letter is the M in column
  // 5.
  screen.Print("prze");
  DrawMenuItem(screen, "Miany S1+?=? ");
  DrawMenuItem(screen, "Ciag reakcji: S1+?=S2+?=S3+?=P ");
  DrawMenuItem(screen, "Fraza ");
  DrawMenuItem(screen, "Licznosc ");
  screen.Locate(20, 1);
}

void RunMenuPass(Session& s, const MenuTable& table) {
  DrawMenuBar(s);
  WaitKeyOrQuit(s.io, s.MenuKey);
  for (const MenuEntry& entry : table) {
    // run is tested first, because calling an empty std::function throws.
    if (entry.run && MenuKeyMatches(entry, s.MenuKey)) entry.run(s);
  }
  // F1, which none of the nine tests matches, after them.
  if (IsExtendedKey(s.MenuKey, scan::kF1)) ShowKeyHelp(s);
}

void MainMenuLoop(Session& s, const MenuTable& table) {
  for (;;) {
    try {
      RunMenuPass(s, table);
    } catch (const OperationAbandoned&) {
      // The pass is over; nothing of it runs afterwards.
    }
  }
}

void MainMenuLoop(Session& s) { MainMenuLoop(s, MenuOperations()); }

}  // namespace kompendium
