/*
 * Turns the result of a finished insertion into console output and decides whether the caller goes
 * on or the program ends. ReportInsertion may look for ESC first, then takes one branch for the
 * outcome; duplicates and full cells both pass through DumpCell, which holds control until a key
 * comes. A program end is thrown as ProgramEnd, so it leaves through the callers.
 */
#include "ui/insertion_report.h"

#include <vector>

#include "platform/key_text.h"
#include "platform/program_end.h"
#include "platform/text_screen.h"
#include "ui/key_waits.h"

namespace kompendium {

namespace {

constexpr double kEscPollInterval_s = 0.005;
constexpr double kBeepDuration_s = 1.0 / 18.2;
constexpr int kBeepTone_hz = 1000;

// `heading` brings the opening asterisk and the closing one is added here: "Nie ma surowca:*" with
// Q prints "Nie ma surowca:*Q*.".
void ReportMissingName(TextScreen& screen, const char* heading,
                       std::string_view missing, const MethodText& m) {
  screen.PrintLine(heading + std::string(missing) + "*.");
  screen.PrintLine("Suro1-Produkt-Suro2-Opis");
  screen.PrintLine("*" + std::string(m.s1) + "*" + std::string(m.p) + "*" +
                   std::string(m.s2) + "*" + std::string(m.d));
}

// Codes that the name lookups never give: the program ends, naming the
// record.
[[noreturn]] void EndWithInvalidCodes(const KnowledgeBase& kb,
                                      TextScreen& screen,
                                      const InsertResult& result,
                                      std::string_view d) {
  const std::vector<std::string> lines = FailureLines(kb, result);
  for (const std::string& line : lines) screen.PrintLine(line);
  // Each name gets its own zone, so a code without a name leaves a gap and the others keep their
  // columns.
  screen.Print(kb.NameOfCode(result.s1));
  screen.NextZone();
  screen.Print(kb.NameOfCode(result.s2));
  screen.NextZone();
  screen.Print(kb.NameOfCode(result.p));
  screen.NextZone();
  screen.PrintLine(d);
  throw ProgramEnd{1, lines};
}

}  // namespace

void EscPoll::Poll(Console& io) {
  const double now_s = io.NowSeconds();
  if (now_s < next_s_) return;
  // The interval counts from this look: after one at 10.000 s, calls before 10.005 s leave the
  // keyboard alone.
  next_s_ = now_s + kEscPollInterval_s;
  if (io.PollKey() == kKeyEsc) throw ProgramEnd{0, {}};
}

void ReportInsertion(Console& io, EscPoll& poll, const KnowledgeBase& kb,
                     const InsertResult& result, const MethodText& method,
                     FullCell on_full) {
  TextScreen& screen = io.screen();
  // Comes before the switch, so a waiting ESC ends the program before a duplicate or a full cell
  // is reported. The insertion itself is already done by then.
  if (NamesChecked(result.outcome)) poll.Poll(io);
  switch (result.outcome) {
    case InsertOutcome::kStored:
      return;
    case InsertOutcome::kNoFirstSubstrate:
      ReportMissingName(screen, "Nie ma surowca:*", method.s1, method);
      return;
    case InsertOutcome::kNoProduct:
      ReportMissingName(screen, "Nie ma produktu:*", method.p, method);
      return;
    case InsertOutcome::kNoSecondSubstrate:
      ReportMissingName(screen, "Nie ma pomocnika lub surowca:*", method.s2,
                        method);
      return;
    case InsertOutcome::kInvalidCodes:
      EndWithInvalidCodes(kb, screen, result, method.d);
    case InsertOutcome::kAlreadyPresent:
      // Returning here skips the key wait as well as the printout, so quiet duplicates do not hold
      // up loading.
      if (kb.QuietDuplicates) return;
      io.Tone(kBeepTone_hz, kBeepDuration_s);
      screen.PrintLine("REAKCJA JUZ BYLA !!!");
      DumpCell(kb, io, result.s1, result.s2, result.p, method.d);
      return;
    case InsertOutcome::kCellFull: {
      const std::vector<std::string> lines = FailureLines(kb, result);
      screen.PrintLine(lines[0]);
      // A pair takes two slots, substrate then description, so pair 21 of a cell for 20 shows slot
      // 41.
      screen.PrintNumber(SparseReactionTable::SubstrateSlotOf(result.pair));
      screen.NewLine();
      DumpCell(kb, io, result.s1, result.s2, result.p, method.d);
      // ESC at the dump's key wait has already ended the program with status 0; another key leads
      // here.
      if (on_full == FullCell::kReturn) return;
      throw ProgramEnd{1, lines};
    }
    case InsertOutcome::kNoOldDescription:
    case InsertOutcome::kTooManyDescriptions:
      EndWithMessage(screen, FailureLines(kb, result));
  }
}

void DumpCell(const KnowledgeBase& kb, Console& io, const SubstanceCode& s1,
              const SubstanceCode& s2, const SubstanceCode& p,
              std::string_view d) {
  TextScreen& screen = io.screen();
  screen.Print(kb.NameOfCode(s1) + " +");
  screen.NextZone();
  screen.Print(kb.NameOfCode(s2));
  screen.NextZone();
  screen.Print("->");
  screen.NextZone();
  screen.Print(kb.NameOfCode(p));
  screen.NextZone();
  screen.PrintLine(">" + std::string(d) + "<");

  // kAll includes empty pairs: a cell for two methods prints four lines even when one is stored,
  // the last two without a name or text.
  for (const NumberedPair& n : kb.ReactionTable.Pairs(s1, p, PairWalk::kAll)) {
    screen.Print("Zaw.tabl.R (2-gi surowiec):");
    screen.PrintNumber(SparseReactionTable::SubstrateSlotOf(n.number));
    screen.NextZone();
    screen.PrintLine(kb.NameOfCode(n.pair.second_substrate));
    screen.Print("Opis (nr z tablicy R)     :");
    screen.PrintNumber(SparseReactionTable::DescriptionSlotOf(n.number));
    screen.NextZone();
    screen.PrintLine(kb.DescriptionOf(n.pair.description));
  }
  std::string key;
  WaitKeyOrQuit(io, key);
}

}  // namespace kompendium
