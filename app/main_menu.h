// The main menu: the bar on the four bottom rows of the text screen, one key
// into MenuKey, and nine tests of that key in a fixed order, each running its
// operation when it matches. An operation may leave another key in MenuKey,
// which the later tests of the same pass then see.
#ifndef KOMPENDIUM_APP_MAIN_MENU_H_
#define KOMPENDIUM_APP_MAIN_MENU_H_

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/text_screen.h"
#include "ui/session.h"

namespace kompendium {

// One test of a pass: the letter MenuKey is compared with after upper-casing
// (and, for the product query, Enter as MenuKey unchanged), and what runs
// when it matches. An empty operation selects nothing.
struct MenuEntry {
  char letter = 0;
  bool also_enter = false;
  std::function<void(Session&)> run;
};
using MenuTable = std::array<MenuEntry, 9>;

bool MenuKeyMatches(const MenuEntry& entry, const std::string& key);

// The first character of `text` in colour 15, the rest in colour 7, at the
// cursor and without a line break; the background is left as it is.
void DrawMenuItem(TextScreen& screen, std::string_view text);
// Row 23 columns 1-79 blanked, NoticeLine on row 22, the items on rows 24
// and 25; the cursor is left at row 20, column 1.
void DrawMenuBar(Session& s);
// One pass: the bar, WaitKeyOrQuit into MenuKey (ESC ends the program), the
// nine tests in order, then F1 for the screen of keys (key_help.h).
void RunMenuPass(Session& s, const MenuTable& table);
// Runs passes until the program ends. An operation abandoned by a prompt
// ends its pass; the next pass starts afresh from the bar.
[[noreturn]] void MainMenuLoop(Session& s, const MenuTable& table);
// The loop over the program's operations (menu_operations.h).
[[noreturn]] void MainMenuLoop(Session& s);

}  // namespace kompendium

#endif  // KOMPENDIUM_APP_MAIN_MENU_H_
