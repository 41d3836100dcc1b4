#include "ops/synthesis_methods.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "kb/append_record.h"
#include "kb/data_files.h"
#include "kb/insert_method.h"
#include "ops/method_text.h"
#include "platform/key_text.h"
#include "platform/line_input.h"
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

// The first name of the new method that the file's quoted form cannot carry.
std::optional<std::string> NameWithQuote(const Session& s) {
  for (const std::string* name :
       {&s.Substrate1Name, &s.ProductName, &s.Substrate2Name}) {
    if (name->find('"') != std::string::npos) return *name;
  }
  return std::nullopt;
}

std::filesystem::path BaseFile(const KnowledgeBase& kb) {
  if (!kb.ReactionBasePath.empty()) return kb.ReactionBasePath;
  std::optional<std::filesystem::path> found =
      FindDataFile(kb.Folder, kb.ReactionBaseFile);
  return found ? *found : kb.Folder / kb.ReactionBaseFile;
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
  if (std::optional<std::string> name = NameWithQuote(s)) {
    screen.PrintLine("Nazwa zawiera cudzyslow, ktorego plik bazy nie zapisze:");
    screen.PrintLine("*" + *name + "*");
    screen.PrintLine("Metoda nie zostala wprowadzona.");
    s.MenuKey.clear();
    return;
  }
  screen.PrintLine("Podaj komentarz:");
  std::string comment = InputItem(s.io, "? ");
  std::replace(comment.begin(), comment.end(), '"', '\'');

  // Each insertion is reported as it is made; a full cell is reported with
  // its dump and the operation goes on.
  auto insert = [&](const std::string& s1, const std::string& s2) {
    const InsertResult result =
        InsertMethod(kb, s1, s.ProductName, s2, comment);
    ReportInsertion(s.io, s.InsertionEscPoll, kb, result,
                    {s1, s.ProductName, s2, comment}, FullCell::kReturn);
    return result.outcome;
  };
  const InsertOutcome first = insert(s.Substrate1Name, s.Substrate2Name);
  bool full = first == InsertOutcome::kCellFull;
  // The exchanged form, as the reverse augmentation makes it at start; with
  // the same substance as both substrates it is the method itself (the
  // insertion goes by name), which must not be inserted a second time.
  if (!full && !s.Substrate2IsAux && s.Substrate2Name != s.Substrate1Name) {
    full =
        insert(s.Substrate2Name, s.Substrate1Name) == InsertOutcome::kCellFull;
  }
  s.MenuKey.clear();
  // A full cell leaves the file alone: its record would stop the next start.
  if (full) return;
  if (first == InsertOutcome::kStored) {
    EndOnKbError(screen, [&] {
      AppendReactionRecord(BaseFile(kb), s.Substrate1Name, s.ProductName,
                           s.Substrate2Name, comment);
    });
  }
  std::string swallowed;
  WaitKeyTimed(s.io, kClosingWait_s, swallowed);
}

}  // namespace kompendium
