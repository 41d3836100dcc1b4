// The program's entry: the command line, the terminal, the choice of pixel
// output, start-up and the main menu loop. Every way the program ends comes
// back here as ProgramEnd; the terminal is given back before the process
// exits, and a fatal message is shown again on the normal screen.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/graphics_choice.h"
#include "app/main_menu.h"
#include "app/startup.h"
#include "platform/program_end.h"
#include "platform/terminal_console.h"

namespace kompendium {
namespace {

// How long the terminal may take to answer the probe; every terminal answers
// its last query, so the wait normally ends as soon as that reply is in.
constexpr double kProbeTimeoutSeconds = 0.5;

PixelProtocol ProbePixelProtocol(TerminalConsole& console) {
  const TerminalHints hints = TerminalHints::FromEnvironment();
  if (!ShouldProbe(hints) || !isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    return PixelProtocol::kNone;
  }
  const std::string replies = console.QueryTerminal(
      ProbeRequest(), kProbeTimeoutSeconds,
      [](std::string_view reply) { return ProbeReplyComplete(reply); });
  const ProbeAnswers answers = ParseProbeReplies(replies);
  const TerminalSize size = console.size();
  const PixelArea area = TerminalPixelArea(
      answers, {size.cols, size.rows, size.x_pixels, size.y_pixels});
  return ChooseProtocol(hints, answers, area);
}

int Run(const CommandLine& line) {
  TerminalConsole console;
  console.SetPixelOutput(MakePixelOutput(
      line.graphics ? *line.graphics : ProbePixelProtocol(console)));
  Session session(console);
  ProgramEnd end;
  try {
    RunStartup(session);
    MainMenuLoop(session);
  } catch (const ProgramEnd& e) {
    end = e;
  }
  if (end.message_lines.empty()) {
    console.Restore();
  } else {
    console.PrintAfterRestore(end.message_lines);
  }
  return end.exit_status;
}

}  // namespace
}  // namespace kompendium

int main(int argc, char** argv) {
  using namespace kompendium;
  const CommandLine line =
      ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.error.empty()) {
    std::cerr << "kompendium: " << line.error << "\n\n" << HelpText();
    return 2;
  }
  if (line.help) {
    std::cout << HelpText();
    return 0;
  }
  return Run(line);
}
