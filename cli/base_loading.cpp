#include "cli/base_loading.h"

#include <string>

#include "cli/command_error.h"
#include "kb/kb_error.h"
#include "kb/load_knowledge_base.h"
#include "kb/load_reporter.h"
#include "kb/table_memory.h"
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

namespace {

// Says nothing but what changed the files.
class CommandLoadReporter : public LoadReporter {
 public:
  explicit CommandLoadReporter(const CommonOptions& common) : common_(common) {}
  void Torn(const TornRecord& torn) override {
    if (!common_.notice) return;
    std::string text;
    for (const std::string& line : TornRecordLines(torn)) {
      text += (text.empty() ? "" : " ") + DataTextToUtf8(line);
    }
    common_.notice(text);
  }

 private:
  const CommonOptions& common_;
};

}  // namespace

void LoadBaseForCommand(KnowledgeBase& kb, const CommonOptions& common) {
  kb.Folder = common.base;
  kb.FileEncoding = common.encoding;
  try {
    // As at start-up: a configuration whose tables cannot fit in the
    // memory left is refused before any table is made.
    CommandLoadReporter reporter(common);
    LoadKnowledgeBase(kb, reporter, RoomForTables().tables_bytes);
  } catch (const KbError& error) {
    // The screen shows the cell at fault; a command names the record.
    const std::string where =
        error.file.empty()
            ? ""
            : " Rekord w pliku *" + DataTextToUtf8(error.file) + "*, wiersz " +
                  std::to_string(error.line) + ".";
    FailCommand("baza *" + common.base + "*: " + KbErrorText(error) + where);
  }
}

}  // namespace kompendium
