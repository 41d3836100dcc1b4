// Why a command cannot give its answer: a usage error or a data error (exit
// status 2), with the one-line message for stderr and any lines that follow
// it (the candidates of an ambiguous name).
#ifndef KOMPENDIUM_CLI_COMMAND_ERROR_H_
#define KOMPENDIUM_CLI_COMMAND_ERROR_H_

#include <string>
#include <vector>

namespace kompendium {

inline constexpr int kExitFound = 0;
inline constexpr int kExitNothingFound = 1;
inline constexpr int kExitUsageOrData = 2;

struct CommandError {
  std::string message;
  std::vector<std::string> details;
  int exit_status = kExitUsageOrData;
};

[[noreturn]] inline void FailCommand(std::string message,
                                     std::vector<std::string> details = {}) {
  throw CommandError{std::move(message), std::move(details)};
}

}  // namespace kompendium

#endif  // KOMPENDIUM_CLI_COMMAND_ERROR_H_
