// Text made safe for a terminal: the names and descriptions the commands
// print come from the base's files, and a control character among them
// (ESC, BEL, a C1 control) would reach the user's terminal as a command of
// its own (a title, a cleared screen, the clipboard). The controls are the
// C0 controls other than the line end and the tab, which the answers' own
// formats use, DEL and the C1 controls U+0080..U+009F. Texts are UTF-8.
#ifndef KOMPENDIUM_PLATFORM_TERMINAL_SAFE_TEXT_H_
#define KOMPENDIUM_PLATFORM_TERMINAL_SAFE_TEXT_H_

#include <string>
#include <string_view>

namespace kompendium {

// `text` with each control shown as '?'.
std::string TerminalSafeText(std::string_view text);

// `json`, a JSON text, with each control written as a \u escape, so that
// every string is kept as it is (JSON writes the C0 controls so already,
// and allows DEL and the C1 controls raw). Outside its strings a JSON text
// holds only ASCII, so only strings change.
std::string TerminalSafeJson(std::string_view json);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_TERMINAL_SAFE_TEXT_H_
