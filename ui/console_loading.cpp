/*
 * Runs the loaders of the knowledge base with a console behind them. A wrapper whose loader makes
 * reports builds a ConsoleLoadReporter from the console and an EscPoll and hands it to the loader,
 * which calls back as it goes. The loaders run inside EndOnKbError, which turns a KbError into the
 * message that ends the program. The count of exchanged methods is printed after the loader has
 * returned, so it follows the loader's own reports.
 */
#include "ui/console_loading.h"

#include "kb/configuration.h"
#include "kb/kb_error.h"
#include "kb/load_knowledge_base.h"
#include "kb/reaction_base.h"
#include "kb/reverse_augmentation.h"
#include "kb/substance_lists.h"
#include "platform/program_end.h"
#include "platform/text_screen.h"

namespace kompendium {

// The colour stays set for later output, so it goes back to 7 after the number. PrintNumber puts a
// blank on both sides of the number, which is why the first text ends without one.
void ConsoleLoadReporter::ListRead(SubstanceList list, int count) {
  TextScreen& screen = io_.screen();
  screen.Print("Przeczytano");
  screen.SetColor(15);
  screen.PrintNumber(count);
  screen.SetColor(7);
  screen.PrintLine(list == SubstanceList::kMain
                       ? " substratow / produktow organicznych."
                       : " surowcow pomocniczych.");
}

// The asterisks keep an empty item visible: it is shown as **.
void ConsoleLoadReporter::AbnormalEnd(const std::string& item) {
  io_.screen().PrintLine("Nienormalne zakonczenie bazy haslem *" + item + "*");
}

// Prints and returns, so the loader goes on with the whole records.
void ConsoleLoadReporter::Torn(const TornRecord& torn) {
  for (const std::string& line : TornRecordLines(torn)) {
    io_.screen().PrintLine(line);
  }
}

void ConsoleLoadReporter::Inserted(const KnowledgeBase& kb,
                                   const InsertResult& result,
                                   const MethodText& method) {
  // Handing on the shared poll_ lets the time of the last look for ESC carry over from one
  // insertion to the next.
  ReportInsertion(io_, poll_, kb, result, method, FullCell::kEndProgram);
}

// Prints nothing, and an empty run does not look at the keys.
void ConsoleLoadReporter::StoredRun(const KnowledgeBase& /*kb*/, size_t count) {
  // The reports of a stored method only look for ESC, and a run of them
  // comes within microseconds: the first would look, the others fall
  // within the interval of that look.
  if (count > 0) poll_.Poll(io_);
}

void EndOnKbError(TextScreen& screen, const std::function<void()>& f) {
  try {
    f();
  } catch (KbError& error) {
    EndWithMessage(screen, std::move(error.lines));
  }
}

void ReadConfiguration(KnowledgeBase& kb, Console& io) {
  // With one argument this is the loader of kb/, not a call of this function to itself.
  EndOnKbError(io.screen(), [&] { ReadConfiguration(kb); });
}

void LoadSubstanceLists(KnowledgeBase& kb, Console& io) {
  EscPoll poll;
  ConsoleLoadReporter reporter(io, poll);
  // The reporter as second argument selects the loader of kb/, since this wrapper takes a Console
  // there.
  EndOnKbError(io.screen(), [&] { LoadSubstanceLists(kb, reporter); });
}

void LoadReactionBase(KnowledgeBase& kb, Console& io, EscPoll& poll) {
  ConsoleLoadReporter reporter(io, poll);
  EndOnKbError(io.screen(), [&] { LoadReactionBase(kb, reporter); });
}

void LoadReactionBase(KnowledgeBase& kb, Console& io) {
  EscPoll poll;
  LoadReactionBase(kb, io, poll);
}

namespace {

// A count of 1 gives "Dodano  1  metod": the blanks of the texts add to those around the number.
void PrintExchangeCount(const KnowledgeBase& kb, TextScreen& screen) {
  screen.Print("Dodano ");
  screen.SetColor(15);
  screen.PrintNumber(kb.ExchangeCount);
  screen.SetColor(7);
  screen.PrintLine(" metod poprzez zamiane substratow miejscami.");
}

}  // namespace

void ReverseAugmentation(KnowledgeBase& kb, Console& io, EscPoll& poll) {
  ConsoleLoadReporter reporter(io, poll);
  EndOnKbError(io.screen(), [&] { ReverseAugmentation(kb, reporter); });
  // Not reached when the loader fails, as the program has then ended.
  PrintExchangeCount(kb, io.screen());
}

void ReverseAugmentation(KnowledgeBase& kb, Console& io) {
  EscPoll poll;
  ReverseAugmentation(kb, io, poll);
}

void LoadKnowledgeBase(KnowledgeBase& kb, Console& io) {
  // One poll serves all the steps, so its interval runs on from one step to the next.
  EscPoll poll;
  ConsoleLoadReporter reporter(io, poll);
  EndOnKbError(io.screen(), [&] { LoadKnowledgeBase(kb, reporter); });
  PrintExchangeCount(kb, io.screen());
}

void PrintParameterReport(const KnowledgeBase& kb, TextScreen& screen) {
  screen.PrintLine("Z pliku CONFIG.SYN odczytano nastepujace parametry:");
  screen.Print("Maksymalna liczba surowcow_glownych/produktow:");
  screen.PrintNumber(kb.MaxMain);
  screen.NewLine();
  screen.Print("Maksymalna liczba surowcow_pomocniczych      :");
  screen.PrintNumber(kb.MaxAux);
  screen.NewLine();
  screen.Print("Maksymalna liczba opisow reakcji w bazie     :");
  screen.PrintNumber(kb.MaxDescriptions);
  screen.NewLine();
  screen.Print("Maksymalna liczba metod synetezy S1+S2=P1    :");
  // Slots are two for a method; 40 slots are reported as the 20 methods the file asked for.
  screen.PrintNumber(kb.MaxSlots / 2);
  screen.NewLine();
  // File names follow the colon directly, while the numbers above bring their own leading blank.
  screen.PrintLine("Baza danych reakcji                          :" +
                   kb.ReactionBaseFile);
  screen.PrintLine("Baza danych z surowcami                      :" +
                   kb.SubstanceListFile);
}

}  // namespace kompendium
