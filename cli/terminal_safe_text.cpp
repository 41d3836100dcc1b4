/*
 * Copies the text in one pass, with '?' in place of each control character and the other bytes
 * unchanged.
 */
#include "cli/terminal_safe_text.h"

#include <cstdint>

namespace kompendium {

std::string TerminalSafeText(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    // The pair C2 9B gives a single '?', while C2 A0 and above are printable and pass.
    if (byte == 0xC2 && i + 1 < text.size() &&
        static_cast<uint8_t>(text[i + 1]) >= 0x80 &&
        static_cast<uint8_t>(text[i + 1]) <= 0x9F) {
      safe += '?';  // a C1 control in its UTF-8 form
      ++i;
    } else if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) {
      safe += '?';
    } else {
      safe += static_cast<char>(byte);
    }
  }
  return safe;
}

}  // namespace kompendium
