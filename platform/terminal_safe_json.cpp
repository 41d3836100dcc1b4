#include "platform/terminal_safe_json.h"

namespace kompendium {

std::string TerminalSafeJson(std::string_view json) {
  std::string text;
  text.reserve(json.size());
  auto escape = [&text](unsigned code) {
    static const char kHex[] = "0123456789abcdef";
    text += "\\u00";
    text += kHex[code >> 4];
    text += kHex[code & 0xF];
  };
  // In UTF-8, U+0080..U+009F are C2 80..C2 9F.
  for (size_t i = 0; i < json.size(); ++i) {
    const auto byte = static_cast<unsigned char>(json[i]);
    const auto next =
        i + 1 < json.size() ? static_cast<unsigned char>(json[i + 1]) : 0u;
    if (byte == 0x7F) {
      escape(byte);
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      escape(next);
      // The second byte is already in the escape.
      ++i;
    } else {
      text += json[i];
    }
  }
  return text;
}

}  // namespace kompendium
