// The subcommands of the program: kompendium COMMAND [OPTIONS], parsed with
// CLI11. Without a command (no arguments, or only options) the program runs
// interactively instead; main decides with IsCommandCall.
#ifndef KOMPENDIUM_CLI_COMMAND_LINE_H_
#define KOMPENDIUM_CLI_COMMAND_LINE_H_

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace kompendium {

inline constexpr const char kProgramVersion[] = "1.4";

// True when the arguments name a command (their first is not an option) or
// ask for --version.
bool IsCommandCall(const std::vector<std::string>& args);

// What a command that another room adds runs once parsed: the exit status,
// with its answer written to `out` and its messages to `err`.
using CommandRun = std::function<int(std::ostream& out, std::ostream& err)>;

// A subcommand that another room adds: `define` gets the subcommand (already
// created by name and description), defines its options on it and sets
// `run`, which is called only when this command was given.
struct ExtraCommand {
  std::string name;
  std::string description;
  std::function<void(CLI::App& command, CommandRun& run)> define;
};
void RegisterCommand(ExtraCommand command);

// The base folder of a command given no --base; it may say on `err` what it
// did (a working copy made on first use).
using DefaultBase = std::function<std::filesystem::path(std::ostream& err)>;

// Parses and runs one command. The answer goes to `out` whole or not at all;
// messages go to `err`. Returns the exit status: 0 found, 1 nothing found
// (or errors in the checked base), 2 a usage or data error. Without
// `default_base` a command given no --base works on the current folder.
int RunCommand(const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err, const DefaultBase& default_base = {});

// The lines of the interactive program's --help that list the commands.
std::string CommandsHelpText();

}  // namespace kompendium

#endif  // KOMPENDIUM_CLI_COMMAND_LINE_H_
