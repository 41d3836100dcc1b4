// The commands that look after a base: check (every problem of the base with
// its file and line) and add (one new method, with the rules of key S).
#ifndef KOMPENDIUM_CLI_MAINTENANCE_COMMANDS_H_
#define KOMPENDIUM_CLI_MAINTENANCE_COMMANDS_H_

#include <string>

#include "cli/query_commands.h"

namespace kompendium {

// Exit status 1 when an error was found; warnings alone give 0.
CommandOutput CheckCommand(const CommonOptions& common);

struct AddOptions {
  std::string s1;
  std::string s2;
  std::string p;
  std::string description;
};
// Status 0 when the method was stored and appended, 1 when it was there
// already (nothing is written); a full cell, a name that holds a double
// quote or names no substance are usage or data errors (2), with nothing
// written. The base file is locked from before it is read until the record
// is on the disk, so that adds at the same time see each other's methods.
CommandOutput AddCommand(const CommonOptions& common,
                         const AddOptions& options);

}  // namespace kompendium

#endif  // KOMPENDIUM_CLI_MAINTENANCE_COMMANDS_H_
