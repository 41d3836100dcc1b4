// The screen of every key of the program, shown by F1 at the main menu.
#ifndef KOMPENDIUM_APP_KEY_HELP_H_
#define KOMPENDIUM_APP_KEY_HELP_H_

#include "ui/session.h"

namespace kompendium {

// Clears the screen, shows the keys of the menu, the operations, the list
// chooser and its find line, the text inputs and the screen transcript on
// one screen, and waits for a key of its own (ESC ends the program, as at
// every key wait; any other key returns, starting nothing).
void ShowKeyHelp(Session& s);

}  // namespace kompendium

#endif  // KOMPENDIUM_APP_KEY_HELP_H_
