#include "cli/base_loading.h"

#include <string>

#include "cli/command_error.h"
#include "kb/kb_error.h"
#include "kb/load_knowledge_base.h"
#include "platform/cp437.h"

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
    LoadKnowledgeBase(kb);
  } catch (const KbError& error) {
    FailCommand("baza *" + folder.string() + "*: " + KbErrorText(error));
  }
}

}  // namespace kompendium
