// Loading a base for a command: the whole loading sequence of start-up. The
// loader's reports (names missing from the lists, duplicates) are not shown,
// except what changes the base's files (a torn last record moved aside),
// which goes to the command's notices; a message that ends loading becomes a
// data error (exit status 2) naming what is wrong.
#ifndef KOMPENDIUM_CLI_BASE_LOADING_H_
#define KOMPENDIUM_CLI_BASE_LOADING_H_

#include <filesystem>
#include <string>

#include "cli/query_commands.h"
#include "kb/kb_error.h"
#include "kb/knowledge_base.h"

namespace kompendium {

// The lines of a loader's message on one line, in UTF-8.
std::string KbErrorText(const KbError& error);

// Loads the base whose CONFIG.SYN stands in common.base into `kb`.
void LoadBaseForCommand(KnowledgeBase& kb, const CommonOptions& common);

}  // namespace kompendium

#endif  // KOMPENDIUM_CLI_BASE_LOADING_H_
