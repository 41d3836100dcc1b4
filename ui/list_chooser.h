// The framed, scrolling list chooser: cursor and page keys, a jump by first
// character, marks set with Enter or Insert; ESC or Backspace closes it.
#ifndef KOMPENDIUM_UI_LIST_CHOOSER_H_
#define KOMPENDIUM_UI_LIST_CHOOSER_H_

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace kompendium {

// Shows names[1..n] in a window of `rows` rows of `width` characters whose
// frame has its top-left corner at row `top`, column `left`. On return the
// marks (1 = marked) hold the user's choice; the window stays on the screen.
void ChooseFromList(Console& io, std::span<const std::string_view> names, int n,
                    int rows, int width, int left, int top,
                    std::vector<int32_t>& marks);

}  // namespace kompendium

#endif  // KOMPENDIUM_UI_LIST_CHOOSER_H_
