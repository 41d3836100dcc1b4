/*
 * Wraps terminal bytes in the escape string that each multiplexer passes through, as one string
 * for tmux and as a run of short ones for screen.
 */
#include "platform/passthrough_output.h"

#include <algorithm>

namespace kompendium {

namespace {

constexpr size_t kScreenPieceBytes = 512;

}  // namespace

std::string WrapForMultiplexer(Multiplexer multiplexer,
                               std::string_view bytes) {
  if (bytes.empty()) return {};
  std::string out;
  switch (multiplexer) {
    case Multiplexer::kNone:
      return std::string(bytes);
    case Multiplexer::kTmux:
      // The allowance of 16 covers the 9 framing bytes; the 64th part is room for doubled ESCs.
      out.reserve(bytes.size() + bytes.size() / 64 + 16);
      out += "\x1bPtmux;";
      for (char c : bytes) {
        if (c == '\x1b') out += '\x1b';
        out += c;
      }
      out += "\x1b\\";
      return out;
    case Multiplexer::kScreen:
      for (size_t at = 0; at < bytes.size();) {
        size_t n = std::min(kScreenPieceBytes, bytes.size() - at);
        const size_t esc = bytes.substr(at, n).find('\x1b');
        if (esc != std::string_view::npos) n = esc + 1;  // an ESC ends a piece
        out += "\x1bP";
        out.append(bytes, at, n);
        out += "\x1b\\";
        at += n;
      }
      return out;
  }
  return out;
}

}  // namespace kompendium
