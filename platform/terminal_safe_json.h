// JSON text that keeps every string as it is and holds no byte a terminal
// takes for a command: JSON writes the C0 controls as \u escapes, and this
// writes DEL and the C1 controls (U+0080..U+009F) so too, which JSON allows
// raw. For answers that go to a terminal or a script alike.
#ifndef KOMPENDIUM_PLATFORM_TERMINAL_SAFE_JSON_H_
#define KOMPENDIUM_PLATFORM_TERMINAL_SAFE_JSON_H_

#include <string>
#include <string_view>

namespace kompendium {

// `json`, a JSON text in UTF-8, with DEL and U+0080..U+009F as \u escapes.
// Outside its strings a JSON text holds only ASCII, so only strings change.
std::string TerminalSafeJson(std::string_view json);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_TERMINAL_SAFE_JSON_H_
