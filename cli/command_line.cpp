/*
 * Turns the words of a command call into one run of one command, ending in an answer or a message
 * and an exit status. The parser's callbacks do no work: they store a closure, which is called
 * only once parsing has succeeded and the base folder is known. Commands registered from elsewhere
 * wait in a list that lives as long as the process, so RegisterCommand must come before the
 * RunCommand that is to know them. Answer and messages are gathered in memory first and filtered
 * for the terminal before the caller's streams get them.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <memory>
#include <new>
#include <sstream>

#include "cli/command_error.h"
#include "cli/maintenance_commands.h"
#include "cli/query_commands.h"
#include "platform/system_error_text.h"
#include "platform/terminal_safe_text.h"
#include "platform/text_encoding.h"
#include "route/route_enumeration.h"
#include "route/shortest_route.h"

namespace kompendium {

namespace {

// The list is made on the first call, so a registration during the start-up of other globals finds
// it ready, whatever the order of their initialisation.
std::vector<ExtraCommand>& ExtraCommands() {
  static std::vector<ExtraCommand> commands;
  return commands;
}

// The options every command takes, bound to one CommonOptions.
struct CommonFlags {
  CommonOptions options;
  std::string encoding;
  bool json = false;
  bool dot = false;

  // Called for several subcommands with the same object, which is no clash: exactly one subcommand
  // is parsed per call. Without with_dot, --dot is an unknown option and the form cannot become a
  // graph.
  void Define(CLI::App& command, bool with_dot) {
    command
        .add_option("--base", options.base,
                    "the folder of the base (its CONFIG.SYN); default: the "
                    "current folder when it holds one, else the working "
                    "copy of the bundled base")
        ->type_name("DIR");
    command
        .add_option("--encoding", encoding,
                    "the encoding of CONFIG.SYN and the data files: cp437, "
                    "cp852, mazovia or utf-8; default: each file as UTF-8 "
                    "when its bytes are UTF-8, else as code page 437")
        ->type_name("NAME")
        ->check(CLI::Validator(
            [](std::string& name) {
              return EncodingFromName(name) ? std::string()
                                            : "unknown encoding: " + name;
            },
            ""));
    CLI::Option* json_flag = command.add_flag(
        "--json", json, "answer in JSON (docs/cli-schema.json)");
    if (with_dot) {
      command.add_flag("--dot", dot, "answer as a Graphviz graph")
          ->excludes(json_flag);
    }
  }
  const CommonOptions& Resolved() {
    options.form = json  ? OutputForm::kJson
                   : dot ? OutputForm::kDot
                         : OutputForm::kText;
    if (!encoding.empty()) options.encoding = EncodingFromName(encoding);
    return options;
  }
};

}  // namespace

// An empty first word counts as a command, so it ends in a parse error instead of starting the
// interactive program; its test must come before first[0]. {"stats"} gives true, {"--base", "x"}
// and {"--help"} give false.
bool IsCommandCall(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  const std::string& first = args.front();
  return first == "--version" || first.empty() || first[0] != '-';
}

void RegisterCommand(ExtraCommand command) {
  ExtraCommands().push_back(std::move(command));
}

// Written by hand, apart from the parser: a new command must be added here too. The completion
// test takes the names from the lines with two leading spaces and a lower-case letter.
std::string CommandsHelpText() {
  return "\n"
         "Commands (kompendium COMMAND --help tells more):\n"
         "  route FROM TO      the shortest route (key C)\n"
         "  routes FROM TO     the routes one after another (key T)\n"
         "  methods            the methods of a product, a substrate or a "
         "pair\n"
         "                     (keys P, M, R)\n"
         "  search PHRASE      methods whose description holds PHRASE (key F)\n"
         "  stats              how often each substance occurs (key L)\n"
         "  find TEXT          names that hold TEXT\n"
         "  check              every problem of the base\n"
         "  add S1 S2 P TEXT   a new method (key S)\n"
         "  import sbml MODEL  a new base made from an SBML model\n"
         "  --version          the program's version\n";
}

namespace {

// Parses on a fresh parser and runs the command given. The parser and the closures hold references
// to the option structs declared below, so these must stay alive until run has returned.
int RunCommandUnfiltered(const std::vector<std::string>& args,
                         std::ostream& out, std::ostream& err,
                         const DefaultBase& default_base) {
  CLI::App app{
      "Plans organic syntheses over a base of reaction methods. Without a "
      "command it runs interactively.",
      "kompendium"};
  app.set_version_flag("--version",
                       std::string("kompendium ") + kProgramVersion);
  app.require_subcommand(1);
  // An option the subcommand does not know is an error and is not tried on the program itself, so
  // stats --version prints no version.
  app.fallthrough(false);

  // What the parsed command runs; it returns the output or throws.
  std::function<CommandOutput()> run;
  CommonFlags common;

  RouteOptions route;
  CLI::App* route_cmd = app.add_subcommand(
      "route", "the shortest route from FROM to TO, as key C finds it");
  route_cmd->add_option("FROM", route.from, "the first substrate")->required();
  route_cmd->add_option("TO", route.to, "the product")->required();
  route_cmd
      ->add_option("--max-steps", route.max_steps,
                   "at most N reactions (1 to 7, default 7)")
      ->type_name("N");
  // blocks takes several values, so without allow_extra_args(false) one --block would also swallow
  // the words after it, such as FROM and TO.
  route_cmd
      ->add_option("--block", route.blocks,
                   "leave out the methods S1 + S2 -> P, as key N does; may be "
                   "given again")
      ->type_name("S1,P,S2")
      ->allow_extra_args(false);
  common.Define(*route_cmd, true);
  // The outer lambda fires during parsing and only stores the inner one; the options are read when
  // run is called, after the default base has been filled in.
  route_cmd->callback(
      [&] { run = [&] { return RouteCommand(common.Resolved(), route); }; });

  RoutesOptions routes;
  CLI::App* routes_cmd = app.add_subcommand(
      "routes",
      "the routes from FROM to TO of 1 up to N reactions, in the "
      "order key T lists them");
  routes_cmd->add_option("FROM", routes.from, "the first substrate")
      ->required();
  routes_cmd->add_option("TO", routes.to, "the product")->required();
  routes_cmd->add_option("--depth", routes.depth, "up to N reactions (1 to 9)")
      ->type_name("N")
      ->required();
  routes_cmd
      ->add_option("--limit", routes.limit,
                   "at most K routes (1 to 333, default 333)")
      ->type_name("K");
  common.Define(*routes_cmd, true);
  routes_cmd->callback(
      [&] { run = [&] { return RoutesCommand(common.Resolved(), routes); }; });

  MethodsOptions methods;
  CLI::App* methods_cmd = app.add_subcommand(
      "methods",
      "the methods that make a product (key P), that a substrate "
      "takes part in (key M), or of a pair of substrates (key R)");
  CLI::Option* product_opt =
      methods_cmd->add_option("--product", methods.product, "the product")
          ->type_name("P");
  CLI::Option* substrate_opt =
      methods_cmd
          ->add_option("--substrate", methods.substrate, "the first substrate")
          ->type_name("S");
  CLI::Option* pair_opt = methods_cmd
                              ->add_option("--pair", methods.pair,
                                           "the first and the second substrate")
                              ->type_name("S1 S2")
                              ->expected(2);
  // Three pairs cover the three queries, so two of them together fail in the parser. None at all
  // passes here and is left to MethodsCommand.
  product_opt->excludes(substrate_opt)->excludes(pair_opt);
  substrate_opt->excludes(pair_opt);
  common.Define(*methods_cmd, false);
  methods_cmd->callback([&] {
    run = [&] { return MethodsCommand(common.Resolved(), methods); };
  });

  std::string phrase;
  CLI::App* search_cmd = app.add_subcommand(
      "search",
      "the methods whose description holds PHRASE, case and all "
      "(key F)");
  search_cmd->add_option("PHRASE", phrase, "the phrase")->required();
  common.Define(*search_cmd, false);
  search_cmd->callback(
      [&] { run = [&] { return SearchCommand(common.Resolved(), phrase); }; });

  CLI::App* stats_cmd = app.add_subcommand(
      "stats",
      "every substance with the number of methods it occurs in as "
      "first substrate and as product, the most frequent first "
      "(key L)");
  common.Define(*stats_cmd, false);
  stats_cmd->callback(
      [&] { run = [&] { return StatsCommand(common.Resolved()); }; });

  std::string text;
  CLI::App* find_cmd = app.add_subcommand(
      "find", "the names that hold TEXT, case and diacritics ignored");
  find_cmd->add_option("TEXT", text, "the text")->required();
  common.Define(*find_cmd, false);
  find_cmd->callback(
      [&] { run = [&] { return FindCommand(common.Resolved(), text); }; });

  CLI::App* check_cmd = app.add_subcommand(
      "check",
      "every problem of the base, with its file and line; exit "
      "status 1 when one stops the program");
  common.Define(*check_cmd, false);
  check_cmd->callback(
      [&] { run = [&] { return CheckCommand(common.Resolved()); }; });

  // The words come as S1 S2 P, while a record of the file holds S1, P, S2: add A C D stores the
  // names as A, D, C.
  AddOptions add;
  CLI::App* add_cmd = app.add_subcommand(
      "add",
      "append the method S1 + S2 -> P with its description, as key S "
      "does");
  add_cmd->add_option("S1", add.s1, "the first substrate")->required();
  add_cmd->add_option("S2", add.s2, "the second substrate")->required();
  add_cmd->add_option("P", add.p, "the product")->required();
  add_cmd->add_option("DESCRIPTION", add.description, "the description")
      ->required();
  common.Define(*add_cmd, false);
  add_cmd->callback(
      [&] { run = [&] { return AddCommand(common.Resolved(), add); }; });

  std::vector<std::pair<CLI::App*, CommandRun>> extras;
  for (ExtraCommand& extra : ExtraCommands()) {
    extras.push_back({app.add_subcommand(extra.name, extra.description), {}});
    // define must fill run before it returns: the reference is to an element of a growing vector,
    // which the next push_back may move.
    extra.define(*extras.back().first, extras.back().second);
  }

  const bool known =
      args.empty() || !app.get_subcommands([&](CLI::App* command) {
                            return command->get_name() == args.front();
                          })
                           .empty();
  if (!known && !args.front().empty() && args.front()[0] != '-') {
    err << "kompendium: unknown command *" << args.front()
        << "* (kompendium --help lists the commands)\n";
    return kExitUsageOrData;
  }
  // CLI11's parse for a vector takes the words last first: route a b goes in as b a route.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp& e) {
    // Help and version requests are exceptions derived from ParseError, so their handlers must
    // stand before the general one; exit prints the text on out and gives 0.
    return app.exit(e, out, err);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e, out, err);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e, out, err);
  } catch (const CLI::ParseError& e) {
    err << "kompendium: " << e.what() << "\n";
    return kExitUsageOrData;
  }
  try {
    // A registered command returns from here, before default_base is asked for, so it causes no
    // working copy to be made by it.
    for (auto& [command, extra_run] : extras) {
      if (command->parsed() && extra_run) return extra_run(out, err);
    }
    if (!run) return kExitUsageOrData;
    common.options.notice = [&err](const std::string& line) {
      err << "kompendium: " << line << "\n";
    };
    // Asked for only now, after a successful parse, because default_base may make a working copy:
    // a mistyped option must leave no folder behind.
    if (common.options.base.empty()) {
      common.options.base =
          default_base ? default_base(err).string() : std::string(".");
    }
    const CommandOutput result = run();
    out << result.out;
    return result.exit_status;
  } catch (const CommandError& e) {
    err << "kompendium: " << e.message << "\n";
    for (const std::string& line : e.details) err << "  " << line << "\n";
    return e.exit_status;
  } catch (const std::bad_alloc&) {
    // The tables fit when the base was loaded, but a query's own arrays
    // need more than the memory left.
    err << "kompendium: Za malo pamieci na wykonanie polecenia.\n";
    return kExitUsageOrData;
  } catch (const std::exception& e) {
    // Nothing has been written to `out`: the answer goes out only whole.
    err << "kompendium: " << e.what() << "\n";
    return kExitUsageOrData;
  }
}

}  // namespace

int RunCommand(const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err, const DefaultBase& default_base) {
  // Everything a command says goes out through TerminalSafeText: it holds
  // names and descriptions from the base's files.
  std::ostringstream answer;
  std::ostringstream messages;
  const int status = RunCommandUnfiltered(args, answer, messages, default_base);
  // Cleared so that a value found after the flush comes from the writing and not from the
  // command's earlier calls.
  errno = 0;
  out << TerminalSafeText(answer.str());
  // The flush brings a write failure to light here; left in a buffer, the answer could still be
  // lost after the status was returned.
  out.flush();
  // Read before err is written, which may change errno; a stream that failed without setting it is
  // reported as EIO.
  const int write_error = errno != 0 ? errno : EIO;
  err << TerminalSafeText(messages.str());
  // An answer that did not reach its reader (a full disk, a closed pipe
  // left open for writing) is no success, even when the command did its
  // work (an add has appended its method).
  if (!out) {
    err << "kompendium: Nie mozna wypisac odpowiedzi: "
        << SystemErrorText(write_error) << ".\n";
    return kExitUsageOrData;
  }
  return status;
}

}  // namespace kompendium
