// The loading steps of start-up on a console: each loader of the knowledge
// base with its reports printed as the program shows them, its errors shown
// as the message that ends the program, and ESC looked for between
// insertions. Also the two screens of loading that are not reports of a
// loader: the parameter report and the count of the reverse augmentation.
#ifndef KOMPENDIUM_UI_CONSOLE_LOADING_H_
#define KOMPENDIUM_UI_CONSOLE_LOADING_H_

#include <functional>
#include <string>

#include "kb/knowledge_base.h"
#include "kb/load_reporter.h"
#include "platform/console.h"
#include "ui/insertion_report.h"

namespace kompendium {

// Prints what the loaders report on `io` (the insertions through
// ReportInsertion, a full cell ending the program).
class ConsoleLoadReporter : public LoadReporter {
 public:
  ConsoleLoadReporter(Console& io, EscPoll& poll) : io_(io), poll_(poll) {}

  void ListRead(SubstanceList list, int count) override;
  void AbnormalEnd(const std::string& item) override;
  void Torn(const TornRecord& torn) override;
  void Inserted(const KnowledgeBase& kb, const InsertResult& result,
                const MethodText& method) override;
  void StoredRun(const KnowledgeBase& kb, size_t count) override;

 private:
  Console& io_;
  EscPoll& poll_;
};

// The loaders of kb/ on a console. A KbError ends the program with its
// message; `poll` is the run's look for ESC (a fresh one when left out).
void ReadConfiguration(KnowledgeBase& kb, Console& io);
void LoadSubstanceLists(KnowledgeBase& kb, Console& io);
void LoadReactionBase(KnowledgeBase& kb, Console& io, EscPoll& poll);
void LoadReactionBase(KnowledgeBase& kb, Console& io);
// Also prints the "Dodano" line with ExchangeCount.
void ReverseAugmentation(KnowledgeBase& kb, Console& io, EscPoll& poll);
void ReverseAugmentation(KnowledgeBase& kb, Console& io);
// The whole sequence of kb/load_knowledge_base.h on a console, ending with
// the "Dodano" line.
void LoadKnowledgeBase(KnowledgeBase& kb, Console& io);

// The seven lines of the parameter report, each ending its line.
void PrintParameterReport(const KnowledgeBase& kb, TextScreen& screen);

// Runs `f`; a KbError it throws ends the program with the error's message.
void EndOnKbError(TextScreen& screen, const std::function<void()>& f);

}  // namespace kompendium

#endif  // KOMPENDIUM_UI_CONSOLE_LOADING_H_
