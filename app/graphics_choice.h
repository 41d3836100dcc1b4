// The choice of the terminal's pixel output: the command line's
// --graphics=auto|none|sixel|kitty|iterm2 and, for auto, the probe of the
// terminal at start (graphics_probe.h); and the command line's other
// settings: of the terminal (--esc-delay MS) and the encoding of the data
// files (--encoding=cp437|cp852|mazovia|utf-8).
#ifndef KOMPENDIUM_APP_GRAPHICS_CHOICE_H_
#define KOMPENDIUM_APP_GRAPHICS_CHOICE_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics_probe.h"
#include "platform/pixel_output.h"
#include "platform/text_encoding.h"

namespace kompendium {

struct CommandLine {
  // Empty for auto: the probe decides.
  std::optional<PixelProtocol> graphics;
  // How long a lone ESC waits for the rest of a sequence, when given.
  std::optional<int> esc_delay_ms;
  // The encoding of the data files (--encoding); empty: each file's bytes
  // decide.
  std::optional<TextEncoding> encoding;
  bool help = false;
  // --transcript FILE: the screen echo starts on, into this file.
  std::optional<std::string> transcript;
  // --base DIR: the knowledge base's folder (base_location.h).
  std::optional<std::string> base;
  // Set when an argument is not understood.
  std::string error;
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

// Whether to send the probe's queries: not on the Linux console, which has no
// pixels and would print the queries' answers as keys; and inside a
// multiplexer only when the user asked for a pixel mode (`forced`), which
// still needs the cell size.
bool ShouldProbe(const TerminalHints& hints, bool forced = false);
// Whether the probe may ask for the image protocol: not inside a
// multiplexer, which would show the query or keep it.
bool ProbeAsksForImages(const TerminalHints& hints);

// The protocol to use after the probe: none inside a multiplexer (the text
// screen, unless the user asks for pixels); elsewhere the image protocol
// when it answered, iTerm2 inline images when the terminal names itself so,
// sixel when the device attributes report it.
PixelProtocol ChooseProtocol(const TerminalHints& hints,
                             const ProbeAnswers& answers);

// The output for a protocol, its sequences wrapped for the multiplexer it
// runs in; nullptr for none.
std::unique_ptr<PixelOutput> MakePixelOutput(
    PixelProtocol protocol, Multiplexer multiplexer = Multiplexer::kNone);

}  // namespace kompendium

#endif  // KOMPENDIUM_APP_GRAPHICS_CHOICE_H_
