// The commands that answer a query of the menu: route (key C), routes (key
// T), methods (keys P, M and R), search (key F), stats (key L) and find (the
// chooser's find). Each loads the base, runs the same query as the menu and
// renders its result as text, JSON or a Graphviz graph.
#ifndef KOMPENDIUM_CLI_QUERY_COMMANDS_H_
#define KOMPENDIUM_CLI_QUERY_COMMANDS_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_encoding.h"

namespace kompendium {

enum class OutputForm { kText, kJson, kDot };

struct CommonOptions {
  std::string base;  // empty: not given
  OutputForm form = OutputForm::kText;
  // The encoding of CONFIG.SYN and the data files (--encoding); unset: each
  // file's bytes tell, as at start-up.
  std::optional<TextEncoding> encoding;
  // Takes what a command says beside its answer (on stderr), one line each:
  // what loading the base changed in its files, what an append moved aside
  // or found appended by others. Unset: nothing is said.
  std::function<void(const std::string&)> notice;
};

// What a command prints on stdout (complete, or nothing) and its exit
// status. Failures are thrown as CommandError.
struct CommandOutput {
  int exit_status = 0;
  std::string out;
};

struct RouteOptions {
  std::string from;
  std::string to;
  int max_steps = 7;
  std::vector<std::string> blocks;  // "S1,P,S2" each
};
CommandOutput RouteCommand(const CommonOptions& common,
                           const RouteOptions& options);

struct RoutesOptions {
  std::string from;
  std::string to;
  int depth = 0;
  int limit = 333;
};
CommandOutput RoutesCommand(const CommonOptions& common,
                            const RoutesOptions& options);

struct MethodsOptions {
  std::optional<std::string> product;
  std::optional<std::string> substrate;
  std::vector<std::string> pair;  // S1 and S2
};
CommandOutput MethodsCommand(const CommonOptions& common,
                             const MethodsOptions& options);

CommandOutput SearchCommand(const CommonOptions& common,
                            const std::string& phrase);
CommandOutput StatsCommand(const CommonOptions& common);
CommandOutput FindCommand(const CommonOptions& common, const std::string& text);

}  // namespace kompendium

#endif  // KOMPENDIUM_CLI_QUERY_COMMANDS_H_
