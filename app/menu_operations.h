// The nine operations of the main menu in the order their keys are tested:
// C, T, F, L, M, P or Enter, R, S, W.
#ifndef KOMPENDIUM_APP_MENU_OPERATIONS_H_
#define KOMPENDIUM_APP_MENU_OPERATIONS_H_

#include "app/main_menu.h"

namespace kompendium {

MenuTable MenuOperations();

}  // namespace kompendium

#endif  // KOMPENDIUM_APP_MENU_OPERATIONS_H_
