// The choice of the terminal's pixel output: the command line's
// --graphics=auto|none|sixel|kitty|iterm2 and, for auto, the probe of the
// terminal at start (graphics_probe.h).
#ifndef KOMPENDIUM_APP_GRAPHICS_CHOICE_H_
#define KOMPENDIUM_APP_GRAPHICS_CHOICE_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics_probe.h"
#include "platform/pixel_output.h"

namespace kompendium {

// The image needs this much room: the 640x480 screen.
inline constexpr int kPixelWidthNeeded = 640;
inline constexpr int kPixelHeightNeeded = 480;

struct CommandLine {
  // Empty for auto: the probe decides.
  std::optional<PixelProtocol> graphics;
  bool help = false;
  // Set when an argument is not understood.
  std::string error;
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

// Whether to send the probe's queries: not on the Linux console, which has no
// pixels and would print the queries' answers as keys.
bool ShouldProbe(const TerminalHints& hints);

// The protocol to use after the probe: none inside a multiplexer unless it
// reports sixel itself; elsewhere the image protocol when it answered, iTerm2
// inline images when the terminal names itself so, sixel when the device
// attributes report it; and none unless the pixel area holds 640x480.
PixelProtocol ChooseProtocol(const TerminalHints& hints,
                             const ProbeAnswers& answers, PixelArea area);

// The output for a protocol; nullptr for none.
std::unique_ptr<PixelOutput> MakePixelOutput(PixelProtocol protocol);

}  // namespace kompendium

#endif  // KOMPENDIUM_APP_GRAPHICS_CHOICE_H_
