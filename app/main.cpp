// The program's entry: the command line, the terminal, the choice of pixel
// output, start-up and the main menu loop. Every way the program ends comes
// back here as ProgramEnd; the terminal is given back before the process
// exits, and a fatal message is shown again on the normal screen.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/base_location.h"
#include "app/graphics_choice.h"
#include "app/main_menu.h"
#include "app/startup.h"
#include "app/transcript_file.h"
#include "cli/command_line.h"
#include "platform/file_appender.h"
#include "platform/program_end.h"
#include "platform/terminal_console.h"
#include "platform/terminal_required.h"
#include "platform/wall_clock.h"
#include "sbml/import_sbml_command.h"
#include "ui/screen_transcript.h"

namespace kompendium {
namespace {

// How long the terminal may take to answer the probe; every terminal answers
// its last query, so the wait normally ends as soon as that reply is in.
constexpr double kProbeTimeoutSeconds = 0.5;

// Chooses the pixel output (the command line's, else the probe's) and tells
// the console the cell size the terminal reports.
void SetUpPixels(TerminalConsole& console, const CommandLine& line) {
  const TerminalHints hints = TerminalHints::FromEnvironment();
  const bool forced =
      line.graphics.has_value() && *line.graphics != PixelProtocol::kNone;
  ProbeAnswers answers;
  if (ShouldProbe(hints, forced) && isatty(STDIN_FILENO) &&
      isatty(STDOUT_FILENO) && line.graphics != PixelProtocol::kNone) {
    const std::string replies = console.QueryTerminal(
        ProbeRequest(ProbeAsksForImages(hints)), kProbeTimeoutSeconds,
        [](std::string_view reply) { return ProbeReplyComplete(reply); });
    answers = ParseProbeReplies(replies);
  }
  const TerminalSize size = console.size();
  console.SetReportedCellSize(ReportedCellSize(answers, size.cols, size.rows));
  const PixelProtocol protocol =
      line.graphics ? *line.graphics : ChooseProtocol(hints, answers);
  console.SetPixelOutput(MakePixelOutput(protocol, MultiplexerOf(hints)));
}

int Run(const CommandLine& line) {
  // Chosen before the terminal is taken over, so that the notice of a new
  // working copy stays on the normal screen.
  const BaseChoice base = ChooseBase(BaseSearch::FromProcess(
      line.base ? std::optional<std::filesystem::path>(*line.base)
                : std::nullopt));
  if (!base.notice.empty()) std::cout << base.notice << std::endl;
  SystemWallClock clock;
  SystemFileAppender files;
  ScreenTranscript transcript(
      files, clock,
      TranscriptFile(TranscriptPlace::FromProcess(
          line.transcript, DefaultTranscriptName(clock.LocalNow()))),
      line.transcript.has_value());
  TerminalConsole::Options options;
  if (line.esc_delay_ms) {
    options.env.escape_delay_s = *line.esc_delay_ms / 1000.0;
  }
  TerminalConsole console(std::move(options));
  console.set_watcher(&transcript);
  SetUpPixels(console, line);
  Session session(console);
  session.kb.Folder = base.folder;
  session.kb.FileEncoding = line.encoding;
  ProgramEnd end;
  try {
    RunStartup(session);
    MainMenuLoop(session);
  } catch (const ProgramEnd& e) {
    end = e;
  } catch (const std::bad_alloc&) {
    // The tables fit at start-up, but an operation's own arrays need more
    // than the memory left: the terminal is restored and the program ends
    // with a message instead of aborting.
    end = {1, {"Za malo pamieci na dalsza prace programu."}};
  }
  if (end.message_lines.empty()) {
    console.Restore();
  } else {
    console.PrintAfterRestore(end.message_lines);
  }
  return end.exit_status;
}

// The import of models, a command of its own parser: every word after
// "import" goes to it, --help included.
void RegisterImportCommand() {
  RegisterCommand(
      {"import",
       "make a knowledge base from a model of a reaction network (import "
       "sbml --help tells more)",
       [](CLI::App& command, CommandRun& run) {
         command.prefix_command();
         command.set_help_flag();
         run = [&command](std::ostream& out, std::ostream& err) {
           return sbml::RunImportCommand(command.remaining(), out, err);
         };
       }});
}

}  // namespace
}  // namespace kompendium

int main(int argc, char** argv) {
  using namespace kompendium;
  // A file size limit then comes back from write as EFBIG, which the append
  // handles like a full disk, instead of killing the program mid-record.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Commands of the command line; without one the program is interactive.
  if (IsCommandCall(args)) {
    RegisterImportCommand();
    // The same base as the interactive program would use.
    return RunCommand(args, std::cout, std::cerr, [](std::ostream& err) {
      const BaseChoice base = ChooseBase(BaseSearch::FromProcess(std::nullopt));
      if (!base.notice.empty()) err << base.notice << "\n";
      return base.folder;
    });
  }
  const CommandLine line = ParseCommandLine(args);
  if (!line.error.empty()) {
    std::cerr << "kompendium: " << line.error << "\n\n"
              << HelpText() << CommandsHelpText();
    return 2;
  }
  if (line.help) {
    std::cout << HelpText() << CommandsHelpText();
    return 0;
  }
  if (const std::string missing = MissingTerminal(STDIN_FILENO, STDOUT_FILENO);
      !missing.empty()) {
    std::cerr << "kompendium: " << missing << "\n";
    return 2;
  }
  return Run(line);
}
