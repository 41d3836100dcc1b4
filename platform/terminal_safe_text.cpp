#include "platform/terminal_safe_text.h"

#include <cstdint>

namespace kompendium {

namespace {

// `text` with every control given to replace(out, code) instead of copied.
template <typename Replace>
std::string WithControlsReplaced(std::string_view text, Replace replace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    const auto next =
        i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : uint8_t{0};
    // Both bytes make one control: C2 9B is replaced once, while C2 A9 (©) is copied whole. A C2
    // at the very end sees 0 as its next byte and is copied.
    if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      replace(out, next);  // a C1 control in its UTF-8 form
      ++i;
    } else if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) {
      replace(out, byte);
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

}  // namespace

std::string TerminalSafeText(std::string_view text) {
  return WithControlsReplaced(text,
                              [](std::string& out, uint8_t) { out += '?'; });
}

std::string TerminalSafeJson(std::string_view json) {
  return WithControlsReplaced(json, [](std::string& out, uint8_t code) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\u00";
    out += kHex[code >> 4];
    out += kHex[code & 0xF];
  });
}

}  // namespace kompendium
