#include "kb/insert_method.h"

#include <vector>

#include "platform/key_text.h"
#include "platform/program_end.h"
#include "platform/text_screen.h"
#include "ui/key_waits.h"

namespace kompendium {

namespace {

// How often the insertion looks for ESC: often enough that ESC typed during
// loading ends the program at once, rarely enough that the keyboard does not
// slow the loading down.
constexpr double kEscPollInterval_s = 0.005;
constexpr double kBeepDuration_s = 1.0 / 18.2;
constexpr int kBeepTone_hz = 1000;

void ReportMissingName(TextScreen& screen, const char* heading,
                       const std::string& missing, const std::string& s1,
                       const std::string& p, const std::string& s2,
                       const std::string& d) {
  screen.PrintLine(heading + missing + "*.");
  screen.PrintLine("Suro1-Produkt-Suro2-Opis");
  screen.PrintLine("*" + s1 + "*" + p + "*" + s2 + "*" + d);
}

// The text of description `number`; the empty text for a number outside the
// table (an empty pair holds 0).
const std::string& DescriptionText(const KnowledgeBase& kb, int number) {
  static const std::string kNone;
  if (number < 0 || static_cast<size_t>(number) >= kb.Descriptions.size()) {
    return kNone;
  }
  return kb.Descriptions[static_cast<size_t>(number)];
}

// A main code inside every table the insertion touches.
bool IsMainCode(const KnowledgeBase& kb, int code) {
  return code >= 1 && code <= kb.MaxMain &&
         code <= kb.ReactionTable.max_main() &&
         static_cast<size_t>(code) < kb.MainNames.size() &&
         static_cast<size_t>(code) < kb.SubstrateCounts.size() &&
         static_cast<size_t>(code) < kb.ProductCounts.size();
}

bool IsSecondSubstrateCode(const KnowledgeBase& kb, int code) {
  if (!KnowledgeBase::IsAux(code)) return IsMainCode(kb, code);
  int k = code - kAuxBase;
  return k >= 1 && k <= kb.MaxAux;
}

// Codes that the name lookups never give: the program ends, naming the
// record.
[[noreturn]] void EndWithInvalidCodes(const KnowledgeBase& kb,
                                      TextScreen& screen, int s1, int s2, int p,
                                      const std::string& d) {
  const std::vector<std::string> lines = {
      "Ten napis nie powinien sie pojawic, zerowe substraty koncza wczesniej.",
      "Nie ma takiego SUBSTRATU badz PRODUKTU w przypadku: "};
  for (const std::string& line : lines) screen.PrintLine(line);
  screen.Print(kb.NameOfCode(s1));
  screen.NextZone();
  screen.Print(kb.NameOfCode(s2));
  screen.NextZone();
  screen.Print(kb.NameOfCode(p));
  screen.NextZone();
  screen.PrintLine(d);
  throw ProgramEnd{1, lines};
}

void PollForEsc(KnowledgeBase& kb, Console& io) {
  const double now_s = io.NowSeconds();
  if (now_s < kb.NextEscPollSeconds) return;
  kb.NextEscPollSeconds = now_s + kEscPollInterval_s;
  if (io.PollKey() == kKeyEsc) throw ProgramEnd{0, {}};
}

// The description number for a new pair, storing the text when it is new.
int16_t DescriptionNumberFor(KnowledgeBase& kb, TextScreen& screen,
                             const std::string& d) {
  if (kb.DescriptionToUse == 0) EndWithMessage(screen, {"BLAD STAREGO OPISU"});
  if (kb.DescriptionToUse > 0) return kb.DescriptionToUse;
  const int number = kb.DescriptionCount + 1;
  if (number > kb.MaxDescriptions ||
      static_cast<size_t>(number) >= kb.Descriptions.size()) {
    EndWithMessage(
        screen,
        {"Za duzo opisow reakcji: opis nr " + std::to_string(number) +
             " poza tablica opisow,",
         "indeks poza zakresem 1.." + std::to_string(kb.MaxDescriptions) +
             " (liczba opisow w pliku *CONFIG.SYN*)."});
  }
  kb.DescriptionCount = static_cast<int16_t>(number);
  kb.Descriptions[static_cast<size_t>(number)] = d;
  return kb.DescriptionCount;
}

}  // namespace

InsertOutcome InsertMethod(KnowledgeBase& kb, Console& io,
                           const std::string& s1, const std::string& p,
                           const std::string& s2, const std::string& d,
                           FullCell on_full) {
  TextScreen& screen = io.screen();

  const int s1_code = kb.MainIndex.Find(s1);
  if (s1_code == 0) {
    ReportMissingName(screen, "Nie ma surowca:*", s1, s1, p, s2, d);
    return InsertOutcome::kNameMissing;
  }
  const int p_code = kb.MainIndex.Find(p);
  if (p_code == 0) {
    ReportMissingName(screen, "Nie ma produktu:*", p, s1, p, s2, d);
    return InsertOutcome::kNameMissing;
  }
  int s2_code = kb.MainIndex.Find(s2);
  if (s2_code == 0) {
    const int aux = kb.AuxIndex.Find(s2);
    if (aux == 0) {
      ReportMissingName(screen, "Nie ma pomocnika lub surowca:*", s2, s1, p, s2,
                        d);
      return InsertOutcome::kNameMissing;
    }
    s2_code = kAuxBase + aux;
  }
  if (!IsMainCode(kb, s1_code) || !IsMainCode(kb, p_code) ||
      !IsSecondSubstrateCode(kb, s2_code)) {
    EndWithInvalidCodes(kb, screen, s1_code, s2_code, p_code, d);
  }

  PollForEsc(kb, io);

  SparseReactionTable& table = kb.ReactionTable;
  int32_t cell = table.Find(s1_code, p_code);
  for (int k = 1;; k += 2) {
    if (k + 1 > table.max_slots()) {
      screen.PrintLine("Skad tyle metod ?");
      screen.PrintNumber(k);
      screen.NewLine();
      DumpCell(kb, io, static_cast<SubstanceCode>(s1_code),
               static_cast<SubstanceCode>(s2_code),
               static_cast<SubstanceCode>(p_code), d);
      if (on_full == FullCell::kReturn) return InsertOutcome::kCellFull;
      throw ProgramEnd{1, {"Skad tyle metod ?", NumberForm(k)}};
    }
    const int16_t v = cell < 0 ? 0 : table.Slots(cell)[k - 1];
    if (v == 0) {
      const int16_t number = DescriptionNumberFor(kb, screen, d);
      cell = table.FindOrCreate(s1_code, p_code);
      std::span<int16_t> slots = table.MutableSlots(cell);
      slots[k] = number;
      slots[k - 1] = static_cast<int16_t>(s2_code);
      ++kb.SubstrateCounts[static_cast<size_t>(s1_code)];
      ++kb.ProductCounts[static_cast<size_t>(p_code)];
      return InsertOutcome::kStored;
    }
    if (v == s2_code && DescriptionText(kb, table.Slots(cell)[k]) == d) {
      if (kb.QuietDuplicates != 0) return InsertOutcome::kAlreadyPresent;
      io.Tone(kBeepTone_hz, kBeepDuration_s);
      screen.PrintLine("REAKCJA JUZ BYLA !!!");
      DumpCell(kb, io, static_cast<SubstanceCode>(s1_code),
               static_cast<SubstanceCode>(s2_code),
               static_cast<SubstanceCode>(p_code), d);
      return InsertOutcome::kAlreadyPresent;
    }
  }
}

void DumpCell(const KnowledgeBase& kb, Console& io, const SubstanceCode& s1,
              const SubstanceCode& s2, const SubstanceCode& p,
              const std::string& d) {
  TextScreen& screen = io.screen();
  screen.Print(kb.NameOfCode(s1) + " +");
  screen.NextZone();
  screen.Print(kb.NameOfCode(s2));
  screen.NextZone();
  screen.Print("->");
  screen.NextZone();
  screen.Print(kb.NameOfCode(p));
  screen.NextZone();
  screen.PrintLine(">" + d + "<");

  const SparseReactionTable& table = kb.ReactionTable;
  const int32_t cell = table.Find(s1, p);
  for (int k = 1; k + 1 <= table.max_slots(); k += 2) {
    const int16_t code = cell < 0 ? 0 : table.Slots(cell)[k - 1];
    const int16_t number = cell < 0 ? 0 : table.Slots(cell)[k];
    screen.Print("Zaw.tabl.R (2-gi surowiec):");
    screen.PrintNumber(k);
    screen.NextZone();
    screen.PrintLine(kb.NameOfCode(code));
    screen.Print("Opis (nr z tablicy R)     :");
    screen.PrintNumber(k + 1);
    screen.NextZone();
    screen.PrintLine(DescriptionText(kb, number));
  }
  std::string key;
  WaitKeyOrQuit(io, key);
}

}  // namespace kompendium
