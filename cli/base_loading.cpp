#include "cli/base_loading.h"

#include <string>

#include "cli/command_error.h"
#include "kb/kb_error.h"
#include "kb/load_knowledge_base.h"
#include "kb/load_reporter.h"
#include "platform/cp437.h"
#include "platform/memory_info.h"

namespace kompendium {

std::string KbErrorText(const KbError& error) {
  std::string text;
  for (const std::string& line : error.lines) {
    if (!text.empty()) text += " ";
    text += DataTextToUtf8(line);
  }
  return text;
}

void LoadBaseForCommand(KnowledgeBase& kb,
                        const std::filesystem::path& folder) {
  kb.Folder = folder;
  try {
    // As at start-up: a configuration whose tables cannot fit in the
    // memory left is refused before any table is made.
    LoadReporter quiet;
    LoadKnowledgeBase(kb, quiet, MeasureFreeMemory().tables_bytes);
  } catch (const KbError& error) {
    FailCommand("baza *" + folder.string() + "*: " + KbErrorText(error));
  }
}

}  // namespace kompendium
