/*
 * Turns the argument list into settings and settles how pictures reach the terminal.
 * ParseCommandLine leaves the graphics field empty for auto; for that case ShouldProbe and
 * ProbeAsksForImages decide from the terminal's hints what may be asked, and ChooseProtocol turns
 * hints and answers into a protocol. A protocol named by the user needs no such choice. Either way
 * MakePixelOutput builds the object that writes the images. The functions share no state: what one
 * finds reaches the next only through arguments and return values.
 */
#include "app/graphics_choice.h"

#include "platform/iterm2_output.h"
#include "platform/kitty_output.h"
#include "platform/passthrough_output.h"
#include "platform/sixel_output.h"

namespace kompendium {

// Reads the arguments from left to right in one pass. Repeated options overwrite each other, so
// the last one wins, and the same holds for errors: a later message replaces an earlier one. Most
// errors do not stop the loop, so the other fields may be filled even when error is set. Callers
// need to look at error before they rely on the rest.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  const std::string prefix = "--graphics=";
  const std::string delay_option = "--esc-delay";
  const std::string transcript = "--transcript";
  const std::string base_prefix = "--base=";
  const std::string encoding_prefix = "--encoding=";
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The "=" is part of the prefix test, so "--esc-delays" does not match here and ends up as an
    // unknown argument.
    if (arg == delay_option || arg.rfind(delay_option + "=", 0) == 0) {
      std::string value;
      if (arg == delay_option) {
        if (i + 1 == args.size()) {
          line.error = "--esc-delay needs a number of milliseconds";
          continue;
        }
        // Stepping i here consumes the value; otherwise the next pass would report it as an
        // unknown argument.
        value = args[++i];
      } else {
        value = arg.substr(delay_option.size() + 1);
      }
      // At most five digits keeps std::stoi from throwing: 99999 fits an int. Signs, spaces and
      // exponents fail the digit test, so "-5" and "1e3" never reach it. "20000" passes here but
      // fails the range test below, while "10000" is still accepted.
      const bool digits =
          !value.empty() && value.size() <= 5 &&
          value.find_first_not_of("0123456789") == std::string::npos;
      if (digits && std::stoi(value) <= 10000) {
        line.esc_delay_ms = std::stoi(value);
      } else {
        line.error = "bad escape delay (0 to 10000 ms): " + value;
      }
    } else if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--base") {
      if (i + 1 == args.size()) {
        line.error = "--base needs a folder";
      } else {
        line.base = args[++i];
      }
    } else if (arg.rfind(base_prefix, 0) == 0) {
      line.base = arg.substr(base_prefix.size());
    } else if (arg == transcript) {
      // An empty file name counts as missing. The early return keeps this message: for
      // {"--transcript", ""} the loop would otherwise go on to the empty argument and replace the
      // error with "unknown argument: ".
      if (i + 1 == args.size() || args[i + 1].empty()) {
        line.error = "--transcript needs a file name";
        return line;
      } else {
        line.transcript = args[++i];
      }
    } else if (arg.rfind(transcript + "=", 0) == 0) {
      line.transcript = arg.substr(transcript.size() + 1);
      if (line.transcript->empty())
        line.error = "--transcript needs a file name";
    } else if (arg == "--encoding" || arg.rfind(encoding_prefix, 0) == 0) {
      // A bare --encoding at the end of the list leaves value empty and lets EncodingFromName
      // judge it, so there is no separate message for a missing name.
      std::string value;
      if (arg != "--encoding") {
        value = arg.substr(encoding_prefix.size());
      } else if (i + 1 < args.size()) {
        value = args[++i];
      }
      line.encoding = EncodingFromName(value);
      if (!line.encoding) line.error = "unknown encoding: " + value;
    } else if (arg.rfind(prefix, 0) == 0) {
      const std::string value = arg.substr(prefix.size());
      if (value == "auto") {
        // Resetting, rather than leaving the field alone, lets a later auto undo an earlier mode:
        // "--graphics=kitty --graphics=auto" ends as auto. An explicit none is different, a set
        // value that holds kNone.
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

// The option names and limits are written out by hand, so a change in ParseCommandLine has to be
// repeated here. The import form is shown for the user only: ParseCommandLine has no branch for it
// and would report "import" as an unknown argument.
std::string HelpText() {
  return "Usage: kompendium [--base DIR] "
         "[--graphics=auto|none|sixel|kitty|iterm2]\n"
         "                  [--esc-delay MS] [--transcript FILE]\n"
         "                  [--encoding=cp437|cp852|mazovia|utf-8] [--help]\n"
         "       kompendium import sbml MODEL.xml[.gz] --to DIR [options]\n"
         "\n"
         "Plans organic syntheses over a knowledge base: the one in DIR with\n"
         "--base, else the one in the current folder when it holds a\n"
         "CONFIG.SYN, else the user's working copy of the bundled base in\n"
         "$XDG_DATA_HOME/kompendium/base (~/.local/share/kompendium/base),\n"
         "made on first use. Needs a terminal of at least 80x25.\n"
         "\n"
         "  --base DIR       the folder of the knowledge base (CONFIG.SYN and\n"
         "                   the files it names)\n"
         "  --graphics=MODE  how the graphics screens (start picture, plot of\n"
         "                   the reaction table) are shown:\n"
         "                   auto    ask the terminal at start (the default)\n"
         "                   none    as text, with the picture replaced by "
         "text\n"
         "                   sixel   sixel images\n"
         "                   kitty   PNG images in APC graphics sequences\n"
         "                   iterm2  PNG images in OSC 1337 inline files\n"
         "                   Use it when the terminal answers the start-up\n"
         "                   queries wrongly. Inside tmux or screen auto\n"
         "                   means none; a pixel mode is then passed through\n"
         "                   the multiplexer (tmux: allow-passthrough on).\n"
         "  --esc-delay MS   how long ESC waits for the rest of a key's\n"
         "                   sequence before it counts as ESC alone (100 ms,\n"
         "                   or ESCDELAY where set); longer for slow links\n"
         "  --transcript FILE\n"
         "                   start with the screen echo on: at every key wait\n"
         "                   the screen's text is appended to FILE when it\n"
         "                   changed. Ctrl-P turns the echo off and on; "
         "without\n"
         "                   this option it writes to\n"
         "                   kompendium-YYYYMMDD-HHMMSS.txt in the folder the\n"
         "                   program was started in (in the home folder when\n"
         "                   that is inside the source tree, as with run.sh)\n"
         "  --encoding=NAME  the encoding of CONFIG.SYN and the data files:\n"
         "                   cp437, cp852, mazovia or utf-8. Without it each\n"
         "                   file is read as UTF-8 when its bytes are UTF-8,\n"
         "                   else as code page 437.\n"
         "  --help           this text\n"
         "\n"
         "import sbml makes a knowledge base in DIR from an SBML model\n"
         "(kompendium import sbml --help lists its options).\n";
}

bool ShouldProbe(const TerminalHints& hints, bool forced) {
  // Tested before forced, so even a pixel mode chosen by the user sends no queries on the console.
  if (IsLinuxConsole(hints)) return false;
  return forced || !InsideMultiplexer(hints);
}

bool ProbeAsksForImages(const TerminalHints& hints) {
  return !InsideMultiplexer(hints);
}

// The order of the tests is the order of preference. A terminal that identifies itself as iTerm2
// but also answered the image query gets kKitty, and one that reports sixel as well gets kIterm2.
// The multiplexer test must stay first, since it overrides whatever the answers say.
PixelProtocol ChooseProtocol(const TerminalHints& hints,
                             const ProbeAnswers& answers) {
  if (InsideMultiplexer(hints)) return PixelProtocol::kNone;
  if (answers.image_protocol) return PixelProtocol::kKitty;
  if (IdentifiesAsIterm2(hints)) return PixelProtocol::kIterm2;
  if (answers.sixel) return PixelProtocol::kSixel;
  return PixelProtocol::kNone;
}

std::unique_ptr<PixelOutput> MakePixelOutput(PixelProtocol protocol,
                                             Multiplexer multiplexer) {
  std::unique_ptr<PixelOutput> output;
  switch (protocol) {
    case PixelProtocol::kSixel:
      output = std::make_unique<SixelOutput>();
      break;
    case PixelProtocol::kKitty:
      output = std::make_unique<KittyOutput>();
      break;
    case PixelProtocol::kIterm2:
      output = std::make_unique<Iterm2Output>();
      break;
    case PixelProtocol::kNone:
      // Leaves before the wrapping below, so PassthroughOutput is never built around a null
      // output.
      return nullptr;
  }
  // Outside a multiplexer the plain output goes to the caller as it is. Otherwise the wrapper
  // takes ownership of it, and the caller holds a single object in both cases.
  if (multiplexer == Multiplexer::kNone) return output;
  return std::make_unique<PassthroughOutput>(multiplexer, std::move(output));
}

}  // namespace kompendium
