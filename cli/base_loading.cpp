#include "cli/base_loading.h"

#include <string>

#include "cli/command_error.h"
#include "kb/load_knowledge_base.h"
#include "platform/null_console.h"
#include "platform/program_end.h"
#include "platform/text_fold.h"

namespace kompendium {

void LoadBaseForCommand(KnowledgeBase& kb,
                        const std::filesystem::path& folder) {
  kb.Folder = folder;
  NullConsole console;
  try {
    LoadKnowledgeBase(kb, console);
  } catch (const ProgramEnd& end) {
    std::string message = "baza *" + folder.string() + "*:";
    for (const std::string& line : end.message_lines) {
      message += " " + DataTextToUtf8(line);
    }
    FailCommand(message);
  }
}

}  // namespace kompendium
