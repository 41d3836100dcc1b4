#include "ops/synthesis_methods.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "kb/append_record.h"
#include "kb/data_files.h"
#include "kb/insert_method.h"
#include "ops/method_text.h"
#include "ops/new_method.h"
#include "platform/key_text.h"
#include "platform/line_input.h"
#include "platform/program_end.h"
#include "platform/text_encoding.h"
#include "ui/console_loading.h"
#include "ui/insertion_report.h"
#include "ui/key_waits.h"
#include "ui/prompts.h"

namespace kompendium {

namespace {

constexpr int kNameColumn = 21;  // after the 20-character labels
constexpr float kClosingWait_s = 0.2f;

std::string Labelled(std::string_view label, std::string_view name) {
  return std::string(label) + NameField(name, kNameColumn);
}

// One listing of (S1, P): the prompts for S1 and P, the methods of the pair
// and the closing key. True when Enter was pressed at its end.
bool ListPair(Session& s) {
  TextScreen& screen = s.io.screen();
  const KnowledgeBase& kb = s.kb;
  ClearSelectionMarks(s);
  screen.Clear();
  SetStandardChooserLayout(s);
  AskFirstSubstrate(s);
  screen.Locate(3, 40);
  screen.PrintLine("surowiec_1:         ");
  screen.Locate(4, 40);
  screen.PrintLine(NameField(s.Substrate1Name, 40));
  AskProduct(s);

  screen.Clear();
  screen.PrintLine(Labelled("Surowiec_1:         ", s.Substrate1Name));
  screen.PrintLine(Labelled("Produkt   :         ", s.ProductName));
  screen.PrintLine();
  int found = 0;
  for (const NumberedPair& n : kb.ReactionTable.Pairs(
           s.Substrate1Code, s.ProductCode, PairWalk::kLeading)) {
    ++found;
    screen.PrintLine(s.Substrate1Name + "+" +
                     kb.NameOfCode(n.pair.second_substrate) + "->" +
                     s.ProductName);
    screen.PrintLine(MethodDescription(s, n.pair.description));
  }
  screen.PrintLine();
  screen.Print("Znaleziono metod:");
  screen.PrintNumber(found);
  screen.NewLine();
  screen.PrintLine("Wcisnij ENTER jesli wprowadzasz nowa metode.");
  WaitKeyOrQuit(s.io, s.MenuKey);
  return s.MenuKey == kKeyEnter;
}

// The first name of the new method that the reaction base file's encoding
// cannot hold: a record with it would name no substance at the next start.
std::optional<std::string> NameNotStorable(const Session& s) {
  for (const std::string* name :
       {&s.Substrate1Name, &s.ProductName, &s.Substrate2Name}) {
    if (StorableText(*name, s.kb.ReactionBaseEncoding) != *name) return *name;
  }
  return std::nullopt;
}

// The methods other programs appended since the base was read, and bytes
// after the last whole record that had to be moved aside before writing.
void ReportWhatOthersWrote(TextScreen& screen, const AppendResult& appended) {
  if (!appended.others.empty()) {
    screen.Print("Inne programy dopisaly w tym czasie metod:");
    screen.PrintNumber(static_cast<long>(appended.others.size()));
    screen.NewLine();
  }
  if (appended.moved_tail) {
    screen.PrintLine(MovedTailLine(*appended.moved_tail));
  }
}

}  // namespace

void SynthesisMethods(Session& s) {
  while (!ListPair(s)) {
  }

  AskSecondSubstrate(s);
  KnowledgeBase& kb = s.kb;
  TextScreen& screen = s.io.screen();
  kb.QuietDuplicates = false;
  screen.Clear();
  screen.PrintLine(Labelled("Surowiec_1:         ", s.Substrate1Name));
  screen.PrintLine(Labelled("Produkt   :         ", s.ProductName));
  screen.PrintLine(Labelled("Surowiec_2:         ", s.Substrate2Name));
  // The operation ends with MenuKey empty in every case, so that the key
  // that answered the second-substrate question starts nothing.
  if (std::optional<std::string> name =
          NameWithQuote(s.Substrate1Name, s.ProductName, s.Substrate2Name)) {
    screen.PrintLine("Nazwa zawiera cudzyslow, ktorego plik bazy nie zapisze:");
    screen.PrintLine("*" + *name + "*");
    screen.PrintLine("Metoda nie zostala wprowadzona.");
    s.MenuKey.clear();
    return;
  }
  if (std::optional<std::string> name = NameNotStorable(s)) {
    screen.PrintLine("Nazwy nie da sie zapisac w kodowaniu pliku bazy (" +
                     std::string(EncodingName(kb.ReactionBaseEncoding)) + "):");
    screen.PrintLine("*" + *name + "*");
    screen.PrintLine("Metoda nie zostala wprowadzona.");
    s.MenuKey.clear();
    return;
  }
  screen.PrintLine("Podaj komentarz:");
  std::string comment = InputItem(s.io, "? ");
  std::replace(comment.begin(), comment.end(), '"', '\'');
  // Letters the file's code page lacks are stored in plain Latin letters;
  // the user sees the text as it is stored before anything is written.
  if (std::string stored = StorableText(comment, kb.ReactionBaseEncoding);
      stored != comment) {
    screen.PrintLine("Plik bazy (" +
                     std::string(EncodingName(kb.ReactionBaseEncoding)) +
                     ") nie zapisze wszystkich liter; komentarz brzmi:");
    screen.PrintLine("*" + stored + "*");
    comment = std::move(stored);
  }

  s.MenuKey.clear();
  // Under the base's lock: the methods other programs appended meanwhile go
  // into the tables first, then this method's insertions decide whether its
  // record is written. They are reported after the lock is given back, so
  // that no key wait holds it.
  const MethodRecord own{s.Substrate1Name, s.ProductName, s.Substrate2Name,
                         comment};
  const NewMethodAppend stored = AppendNewMethod(kb, own, s.Substrate2IsAux);
  const NewMethodInsertions& inserted = stored.inserted;
  const AppendResult& appended = stored.appended;
  if (appended.status == AppendStatus::kFailed) {
    EndWithMessage(screen, AppendFailureLines(stored.file, appended.failure));
  }
  ReportWhatOthersWrote(screen, appended);

  // A full cell is reported with its dump and the operation goes on.
  ReportInsertion(s.io, s.InsertionEscPoll, kb, inserted.first,
                  {own.s1, own.p, own.s2, own.description}, FullCell::kReturn);
  if (inserted.second) {
    ReportInsertion(s.io, s.InsertionEscPoll, kb, *inserted.second,
                    {own.s2, own.p, own.s1, own.description},
                    FullCell::kReturn);
  }
  if (inserted.CellFull()) return;
  std::string swallowed;
  WaitKeyTimed(s.io, kClosingWait_s, swallowed);
}

}  // namespace kompendium
