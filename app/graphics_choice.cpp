#include "app/graphics_choice.h"

#include "platform/iterm2_output.h"
#include "platform/kitty_output.h"
#include "platform/sixel_output.h"

namespace kompendium {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  const std::string prefix = "--graphics=";
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg.rfind(prefix, 0) == 0) {
      const std::string value = arg.substr(prefix.size());
      if (value == "auto") {
        line.graphics.reset();
      } else if (value == "none") {
        line.graphics = PixelProtocol::kNone;
      } else if (value == "sixel") {
        line.graphics = PixelProtocol::kSixel;
      } else if (value == "kitty") {
        line.graphics = PixelProtocol::kKitty;
      } else if (value == "iterm2") {
        line.graphics = PixelProtocol::kIterm2;
      } else {
        line.error = "unknown graphics mode: " + value;
      }
    } else {
      line.error = "unknown argument: " + arg;
    }
  }
  return line;
}

std::string HelpText() {
  return "Usage: kompendium [--graphics=auto|none|sixel|kitty|iterm2] "
         "[--help]\n"
         "\n"
         "Plans organic syntheses over the knowledge base named in CONFIG.SYN\n"
         "in the current folder. Needs a terminal of at least 80x25.\n"
         "\n"
         "  --graphics=MODE  how the graphics screens (start picture, plot of\n"
         "                   the reaction table) are shown:\n"
         "                   auto    ask the terminal at start (the default)\n"
         "                   none    as text, with the picture replaced by "
         "text\n"
         "                   sixel   sixel images\n"
         "                   kitty   PNG images in APC graphics sequences\n"
         "                   iterm2  PNG images in OSC 1337 inline files\n"
         "                   Use it when the terminal answers the start-up\n"
         "                   queries wrongly.\n"
         "  --help           this text\n";
}

bool ShouldProbe(const TerminalHints& hints) { return !IsLinuxConsole(hints); }

PixelProtocol ChooseProtocol(const TerminalHints& hints,
                             const ProbeAnswers& answers, PixelArea area) {
  if (area.width_px < kPixelWidthNeeded ||
      area.height_px < kPixelHeightNeeded) {
    return PixelProtocol::kNone;
  }
  if (InsideMultiplexer(hints)) {
    return answers.sixel ? PixelProtocol::kSixel : PixelProtocol::kNone;
  }
  if (answers.image_protocol) return PixelProtocol::kKitty;
  if (IdentifiesAsIterm2(hints)) return PixelProtocol::kIterm2;
  if (answers.sixel) return PixelProtocol::kSixel;
  return PixelProtocol::kNone;
}

std::unique_ptr<PixelOutput> MakePixelOutput(PixelProtocol protocol) {
  switch (protocol) {
    case PixelProtocol::kSixel:
      return std::make_unique<SixelOutput>();
    case PixelProtocol::kKitty:
      return std::make_unique<KittyOutput>();
    case PixelProtocol::kIterm2:
      return std::make_unique<Iterm2Output>();
    case PixelProtocol::kNone:
      break;
  }
  return nullptr;
}

}  // namespace kompendium
