// What the commands write, made safe for a terminal: the names and
// descriptions they print come from the base's files, and a control
// character among them (ESC, BEL, a C1 control) would reach the user's
// terminal as a command of its own (a title, a cleared screen, the
// clipboard). Each one but the line end and the tab, which the answers'
// own formats use, is shown as '?'.
#ifndef KOMPENDIUM_CLI_TERMINAL_SAFE_TEXT_H_
#define KOMPENDIUM_CLI_TERMINAL_SAFE_TEXT_H_

#include <string>
#include <string_view>

namespace kompendium {

// `text` (UTF-8) with C0 controls other than LF and TAB, DEL and the C1
// controls U+0080..U+009F replaced by '?'.
std::string TerminalSafeText(std::string_view text);

}  // namespace kompendium

#endif  // KOMPENDIUM_CLI_TERMINAL_SAFE_TEXT_H_
