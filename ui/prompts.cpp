/*
 * Asks for the product and the substrates of an operation and stores the answers in the session.
 * Each prompt clears the marks, runs the chooser over a name table and reads the lowest mark back
 * as a code, from which the name is looked up. The layout must be set before the first prompt, and
 * AskSecondSubstrate may change its count. When nothing is marked the code is already 0 as the
 * exception leaves, while the name keeps its earlier value.
 */
#include "ui/prompts.h"

#include <algorithm>

#include "platform/key_text.h"
#include "platform/program_end.h"
#include "platform/unicode_text.h"
#include "ui/key_waits.h"
#include "ui/list_chooser.h"

namespace kompendium {

namespace {

constexpr int kMessageColumn = 40;
constexpr size_t kNameWidth = 35;
constexpr std::string_view kNoneChosen = "Zaden nie wybrany!  ";

void Offer(Session& s, const NameTable& names) {
  const ChooserLayoutValues& w = s.ChooserLayout;
  ChooseFromList(s.io, names.views(), w.count, w.rows, w.width, w.left, w.top,
                 s.kb.SelectionMarks);
}

// The lowest entry 1..count whose mark is greater than 0, or 0.
int LowestMarked(const Session& s, int count) {
  const std::vector<int32_t>& marks = s.kb.SelectionMarks;
  // Slot 0 belongs to no entry, so 31 marks cover entries 1 to 30. With no marks at all the limit
  // is -1 and the loop does not run.
  const int last = std::min<int>(count, static_cast<int>(marks.size()) - 1);
  for (int i = 1; i <= last; ++i) {
    if (marks[i] > 0) return i;
  }
  return 0;
}

void PrintAt(TextScreen& screen, int row, std::string_view text) {
  screen.Locate(row, kMessageColumn);
  screen.PrintLine(text);
}

// Nothing was chosen: the message, then the calling operation is abandoned.
[[noreturn]] void Abandon(Session& s, int row) {
  PrintAt(s.io.screen(), row, kNoneChosen);
  throw OperationAbandoned{};
}

void Ask(Session& s, std::string_view question) {
  ClearSelectionMarks(s);
  TextScreen& screen = s.io.screen();
  screen.Locate(1, 1);
  screen.PrintLine(question);
  Offer(s, s.kb.MainNames);
}

}  // namespace

std::string NameField(std::string_view name, int column) {
  const size_t room = static_cast<size_t>(
      std::max(0, TextScreen::kCols - std::max(1, column) + 1));
  if (CharCount(name) <= kNameWidth) return PadTo(name, kNameWidth);
  // From column 40 there is room for 80 - 40 + 1 = 41 characters: a name of 50 is cut to 41, one
  // of 38 stays whole.
  return std::string(FirstChars(name, std::max(room, kNameWidth)));
}

void ClearSelectionMarks(Session& s) {
  std::fill(s.kb.SelectionMarks.begin(), s.kb.SelectionMarks.end(), 0);
}

void SetStandardChooserLayout(Session& s) {
  s.ChooserLayout = ChooserLayoutValues{21, 35, 1, 2, s.kb.MainCount};
}

void AskProduct(Session& s) {
  Ask(s, "Podaj produkt   :");
  s.ProductCode = static_cast<SubstanceCode>(LowestMarked(s, s.kb.MainCount));
  if (s.ProductCode == 0) Abandon(s, 5);
  TextScreen& screen = s.io.screen();
  PrintAt(screen, 5, "Produkt   :         ");
  s.ProductName = s.kb.NameOfCode(s.ProductCode);
  PrintAt(screen, 6, NameField(s.ProductName, kMessageColumn));
}

void AskFirstSubstrate(Session& s) {
  Ask(s, "Podaj surowiec_1:");
  s.Substrate1Code =
      static_cast<SubstanceCode>(LowestMarked(s, s.kb.MainCount));
  if (s.Substrate1Code == 0) Abandon(s, 3);
  s.Substrate1Name = s.kb.NameOfCode(s.Substrate1Code);
}

void AskSecondSubstrate(Session& s) {
  ClearSelectionMarks(s);
  TextScreen& screen = s.io.screen();
  screen.Clear();
  screen.PrintLine("Wcisnij ENTER jesli surowiec_2 jest surowcem glownym.");
  WaitKeyOrQuit(s.io, s.MenuKey);
  s.Substrate2IsAux = s.MenuKey != kKeyEnter;
  screen.Locate(1, 1);
  // The 40 blanks wipe the rest of the longer question: 17 + 40 = 57 characters over its 53.
  screen.PrintLine("Podaj surowiec_2:" + std::string(40, ' '));
  if (!s.Substrate2IsAux) {
    Offer(s, s.kb.MainNames);
    s.Substrate2Code =
        static_cast<SubstanceCode>(LowestMarked(s, s.kb.MainCount));
  } else {
    // This count stays in the session, so a later prompt over the main list needs
    // SetStandardChooserLayout first.
    s.ChooserLayout.count = s.kb.AuxCount;
    Offer(s, s.kb.AuxNames);
    const int k = LowestMarked(s, s.kb.AuxCount);
    s.Substrate2Code = k == 0 ? 0 : s.kb.AuxCode(k);
  }
  if (s.Substrate2Code == 0) Abandon(s, 5);
  s.Substrate2Name = s.kb.NameOfCode(s.Substrate2Code);
}

}  // namespace kompendium
