/*
 * Checks each outcome of an insertion by what it leaves in the reaction table, descriptions and
 * counters and by what the console shows. Insert runs InsertMethod and ReportInsertion on the
 * fixture's base, with one console and one EscPoll for the whole test, so screen text, keys and
 * the time of the last look for ESC carry over between calls. A test that leads to a cell dump
 * types a key beforehand, because the dump waits for one. DumpCell is also called directly, on a
 * cell that was never written.
 */
#include "ui/insertion_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kb/insert_method.h"
#include "kb/kb_test_support.h"
#include "platform/headless_console.h"
#include "platform/key_text.h"
#include "platform/text_screen.h"

namespace kompendium {
namespace {

using testing_support::CreateKb;
using testing_support::ExpectProgramEnd;
using testing_support::SetNames;
using testing_support::Shown;

// Inserts and reports on `io`, as loading and new-method entry do.
InsertOutcome InsertAndReport(KnowledgeBase& kb, Console& io, EscPoll& poll,
                              const std::string& s1, const std::string& p,
                              const std::string& s2, const std::string& d,
                              FullCell on_full = FullCell::kEndProgram) {
  const InsertResult result = InsertMethod(kb, s1, p, s2, d);
  ReportInsertion(io, poll, kb, result, {s1, p, s2, d}, on_full);
  // Reached only for outcomes that let the caller go on; the others leave as ProgramEnd, which
  // tests catch with ExpectProgramEnd.
  return result.outcome;
}

class InsertMethodTest : public ::testing::Test {
 protected:
  void SetUp() override { Make(2, 10); }
  void Make(int methods_per_cell, int max_descriptions) {
    // A new base drops all that SetUp or an earlier Make stored, while the console and the poll
    // stay as they are.
    kb_ = KnowledgeBase();
    CreateKb(kb_, 5, 3, max_descriptions, methods_per_cell);
    // Main names get the codes 1, 2, 3 and auxiliary names 10001 and 10002. Two of the five main
    // entries stay unused.
    SetNames(kb_, {"A", "B", "C"}, {"X", "Y"});
  }
  InsertOutcome Insert(const std::string& s1, const std::string& p,
                       const std::string& s2, const std::string& d,
                       FullCell on_full = FullCell::kEndProgram) {
    return InsertAndReport(kb_, io_, poll_, s1, p, s2, d, on_full);
  }
  // The cell's pairs, each as its second substrate and description number.
  std::vector<int32_t> Cell(int s1, int p) const {
    // Empty pairs are listed too, as 0, 0, so a cell for two methods gives four numbers however
    // full it is.
    std::vector<int32_t> out;
    for (const NumberedPair& n :
         kb_.ReactionTable.Pairs(s1, p, PairWalk::kAll)) {
      out.push_back(n.pair.second_substrate);
      out.push_back(n.pair.description);
    }
    return out;
  }

  KnowledgeBase kb_;
  HeadlessConsole io_;
  EscPoll poll_;
};

TEST_F(InsertMethodTest, StoresInTheFirstEmptyPairWithANewDescription) {
  EXPECT_EQ(Insert("A", "B", "C", "opis 1"), InsertOutcome::kStored);
  EXPECT_EQ(Insert("A", "B", "Y", "opis 2"), InsertOutcome::kStored);
  // Pair 1 is C (main name 3) with description 1, pair 2 is Y (10002) with description 2.
  EXPECT_EQ(Cell(1, 2), (std::vector<int32_t>{3, 1, 10002, 2}));
  EXPECT_EQ(kb_.DescriptionCount, 2);
  EXPECT_EQ(kb_.Descriptions[1], "opis 1");
  EXPECT_EQ(kb_.Descriptions[2], "opis 2");
  EXPECT_EQ(kb_.SubstrateCounts[1], 2);
  EXPECT_EQ(kb_.ProductCounts[2], 2);
  // C took part only as a second substrate, which SubstrateCounts does not count.
  EXPECT_EQ(kb_.SubstrateCounts[3], 0);
  EXPECT_EQ(Shown(io_.screen().Dump()), "");
  EXPECT_TRUE(io_.tones().empty());
}

TEST_F(InsertMethodTest, MissingNamesAreReportedAndSkipped) {
  struct Case {
    std::string s1, p, s2, heading;
    InsertOutcome outcome;
  };
  constexpr InsertOutcome kNoS1 = InsertOutcome::kNoFirstSubstrate;
  constexpr InsertOutcome kNoS2 = InsertOutcome::kNoSecondSubstrate;
  // The first case lacks all three names but reports only the first substrate, so the order of the
  // checks matters. Y is refused as a product although it is accepted as a second substrate, since
  // products must be main names.
  const std::vector<Case> cases = {
      {"Q", "R", "S", "Nie ma surowca:*Q*.", kNoS1},
      // auxiliary names are no S1
      {"X", "B", "C", "Nie ma surowca:*X*.", kNoS1},
      {"A", "Y", "C", "Nie ma produktu:*Y*.", InsertOutcome::kNoProduct},
      {"A", "B", "Z", "Nie ma pomocnika lub surowca:*Z*.", kNoS2},
      // Only loaded names count: the empty entries above MainCount do not.
      {"", "B", "C", "Nie ma surowca:**.", kNoS1},
      {"A", "B", "", "Nie ma pomocnika lub surowca:**.", kNoS2},
  };
  for (const Case& c : cases) {
    HeadlessConsole io;
    EscPoll poll;
    EXPECT_EQ(InsertAndReport(kb_, io, poll, c.s1, c.p, c.s2, "d"), c.outcome);
    EXPECT_EQ(Shown(io.screen().Dump()),
              c.heading + "\nSuro1-Produkt-Suro2-Opis\n*" + c.s1 + "*" + c.p +
                  "*" + c.s2 + "*d");
  }
  // The names are checked before anything is written, so a refused record leaves neither a cell
  // nor a description.
  EXPECT_EQ(kb_.ReactionTable.cell_count(), 0u);
  EXPECT_EQ(kb_.DescriptionCount, 0);
}

TEST_F(InsertMethodTest, AnEmptyNameThatWasLoadedIsFound) {
  // Here the empty text is main name 2 itself, not an unused entry, so the method lands in cell
  // (2, 1).
  SetNames(kb_, {"A", "", "C"});
  EXPECT_EQ(Insert("", "A", "C", "d"), InsertOutcome::kStored);
  EXPECT_EQ(kb_.ReactionTable.Pair(2, 1, 1).second_substrate, 3);
}

TEST_F(InsertMethodTest, DuplicateIsReportedWithTheCellDumpAndAKeyWait) {
  Insert("A", "B", "C", "opis");
  io_.Type("x");
  EXPECT_EQ(Insert("A", "B", "C", "opis"), InsertOutcome::kAlreadyPresent);
  EXPECT_EQ(io_.keys_left(), 0u);
  ASSERT_EQ(io_.tones().size(), 1u);
  EXPECT_EQ(io_.tones()[0].tone_hz, 1000);
  EXPECT_DOUBLE_EQ(io_.tones()[0].duration_s, 1 / 18.2);
  // Zones are 14 columns wide. A label with its number runs past column 28 into the third zone, so
  // the name after it starts at column 43. The second pair is empty and shows its slots 3 and 4
  // without a name or text.
  EXPECT_EQ(Shown(io_.screen().Dump()),
            "REAKCJA JUZ BYLA !!!\n" + PadTo("A +", 14) + PadTo("C", 14) +
                PadTo("->", 14) + PadTo("B", 14) + ">opis<\n" +
                PadTo("Zaw.tabl.R (2-gi surowiec): 1", 42) + "C\n" +
                PadTo("Opis (nr z tablicy R)     : 2", 42) + "opis\n" +
                "Zaw.tabl.R (2-gi surowiec): 3\n" +
                "Opis (nr z tablicy R)     : 4");
  // The refused duplicate adds neither a description nor a count.
  EXPECT_EQ(kb_.DescriptionCount, 1);
  EXPECT_EQ(kb_.SubstrateCounts[1], 1);

  // ESC at the dump's key wait ends the program.
  io_.Type(kKeyEsc);
  ProgramEnd end = ExpectProgramEnd([&] { Insert("A", "B", "C", "opis"); });
  EXPECT_EQ(end.exit_status, 0);
}

TEST_F(InsertMethodTest, QuietDuplicatesAndOtherTextsOfTheSameSubstrate) {
  Insert("A", "B", "X", "opis");
  kb_.QuietDuplicates = true;
  // No key is typed for this call, since a quiet duplicate gets no dump and no key wait.
  EXPECT_EQ(Insert("A", "B", "X", "opis"), InsertOutcome::kAlreadyPresent);
  EXPECT_EQ(Shown(io_.screen().Dump()), "");
  EXPECT_TRUE(io_.tones().empty());
  // The same second substrate with another text is another method.
  EXPECT_EQ(Insert("A", "B", "X", "opis "), InsertOutcome::kStored);
  EXPECT_EQ(Cell(1, 2), (std::vector<int32_t>{10001, 1, 10001, 2}));
}

TEST_F(InsertMethodTest, FullCellStopsAfterTheDumpWithTheSlotNumber) {
  Make(20, 100);
  // Twenty different texts make twenty methods of one cell, and with room for 100 descriptions it
  // is the cell that runs out first.
  for (int i = 1; i <= 20; ++i) Insert("A", "B", "C", "m" + std::to_string(i));
  io_.screen().Reset(50);  // room for the whole dump
  io_.Type("x");
  ProgramEnd end = ExpectProgramEnd([&] { Insert("A", "B", "C", "m21"); });
  EXPECT_EQ(end.exit_status, 1);
  EXPECT_EQ(end.message_lines,
            (std::vector<std::string>{"Skad tyle metod ?", " 41 "}));
  EXPECT_EQ(io_.keys_left(), 0u);
  const std::string dump = Shown(io_.screen().Dump());
  EXPECT_EQ(dump.substr(0, dump.find("Zaw")),
            "Skad tyle metod ?\n 41\n" + PadTo("A +", 14) + PadTo("C", 14) +
                PadTo("->", 14) + PadTo("B", 14) + ">m21<\n");
  // The message takes rows 1 and 2, the record row 3, and the 20 pairs two rows each, so the last
  // description stands in row 3 + 40 = 43.
  EXPECT_EQ(io_.screen().RowText(43),
            PadTo(PadTo("Opis (nr z tablicy R)     : 40", 42) + "m20", 80));
  EXPECT_EQ(kb_.DescriptionCount, 20);

  // New-method entry goes on after the dump instead.
  HeadlessConsole io;
  EscPoll poll;
  io.Type("x");
  // The cell is still full from above, so m21 is refused again, but the outcome comes back to the
  // caller.
  EXPECT_EQ(
      InsertAndReport(kb_, io, poll, "A", "B", "C", "m21", FullCell::kReturn),
      InsertOutcome::kCellFull);
}

TEST_F(InsertMethodTest, DescriptionToUse) {
  Insert("A", "B", "C", "stary");
  // With a number set, the new method points to that description and no text is added: the count
  // stays at 1 and cell (3, 2) holds A with description 1.
  kb_.DescriptionToUse = 1;
  EXPECT_EQ(Insert("C", "B", "A", "stary"), InsertOutcome::kStored);
  EXPECT_EQ(Cell(3, 2), (std::vector<int32_t>{1, 1, 0, 0}));
  EXPECT_EQ(kb_.DescriptionCount, 1);

  // There is no description 0 to point to, so the insertion fails, and Find giving -1 shows that
  // no cell was made for it.
  kb_.DescriptionToUse = 0;
  ProgramEnd end = ExpectProgramEnd([&] { Insert("B", "B", "A", "x"); });
  EXPECT_EQ(end.exit_status, 1);
  EXPECT_EQ(end.message_lines, std::vector<std::string>{"BLAD STAREGO OPISU"});
  EXPECT_EQ(Shown(io_.screen().Dump()), "BLAD STAREGO OPISU");
  EXPECT_EQ(kb_.ReactionTable.Find(2, 2), -1);
}

TEST_F(InsertMethodTest, MoreDescriptionsThanTheTableEndsTheProgram) {
  // The three methods go to three different cells, so only the limit of 2 descriptions can stop
  // the last one.
  Make(2, 2);
  Insert("A", "B", "C", "1");
  Insert("A", "C", "C", "2");
  ProgramEnd end = ExpectProgramEnd([&] { Insert("A", "A", "C", "3"); });
  EXPECT_EQ(end.exit_status, 1);
  EXPECT_EQ(end.message_lines,
            (std::vector<std::string>{
                "Za duzo opisow reakcji: opis nr 3 poza tablica opisow,",
                "indeks poza zakresem 1..2 (liczba opisow w pliku "
                "*CONFIG.SYN*)."}));
  EXPECT_EQ(kb_.DescriptionCount, 2);
  EXPECT_EQ(kb_.ReactionTable.Find(1, 1), -1);
}

TEST_F(InsertMethodTest, BlockedPairIsFilledFirst) {
  Insert("A", "B", "C", "1");
  Insert("A", "B", "X", "2");
  kb_.ReactionTable.Block(1, 2, 1);
  // Found again in the first, now empty, pair although pair 2 holds it.
  EXPECT_EQ(Insert("A", "B", "X", "2"), InsertOutcome::kStored);
  // The search stops at the empty first pair and never gets to pair 2, so the text is stored once
  // more, as description 3.
  EXPECT_EQ(Cell(1, 2), (std::vector<int32_t>{10001, 3, 10001, 2}));
}

TEST_F(InsertMethodTest, EscWaitingEndsTheProgramAndOtherKeysAreSwallowed) {
  // This poll has not looked yet, so it looks during the insertion and takes the q.
  io_.TypeAt(io_.NowSeconds(), "q");
  EXPECT_EQ(Insert("A", "B", "C", "1"), InsertOutcome::kStored);
  EXPECT_EQ(io_.keys_left(), 0u);

  // Within a few milliseconds of the last look the keyboard is not read.
  io_.TypeAt(io_.NowSeconds(), kKeyEsc);
  EXPECT_EQ(Insert("A", "B", "X", "2"), InsertOutcome::kStored);
  EXPECT_EQ(io_.keys_left(), 1u);
  // 0.01 s is longer than the poll's 0.005 s interval, so the next insertion looks again and finds
  // the ESC still waiting.
  io_.AdvanceClock(0.01);
  ProgramEnd end = ExpectProgramEnd([&] { Insert("A", "C", "X", "3"); });
  EXPECT_EQ(end.exit_status, 0);
  EXPECT_TRUE(end.message_lines.empty());
  EXPECT_EQ(Shown(io_.screen().Dump()), "");
}

TEST_F(InsertMethodTest, CodeOutsideTheTablesEndsTheProgram) {
  kb_.MainIndex.Add("Z", 6);  // an index beyond MaxMain 5
  // The index gives code 6 for Z, so the name is found and it is the range check on the code that
  // refuses it.
  ProgramEnd end = ExpectProgramEnd([&] { Insert("A", "Z", "X", "d"); });
  EXPECT_EQ(end.exit_status, 1);
  // The product's zone is blank because code 6 has no name, which is why X is padded over two
  // zones, to 28 columns.
  EXPECT_EQ(Shown(io_.screen().Dump()),
            "Ten napis nie powinien sie pojawic, zerowe substraty koncza "
            "wczesniej.\n"
            "Nie ma takiego SUBSTRATU badz PRODUKTU w przypadku:\n" +
                PadTo("A", 14) + PadTo("X", 28) + "d");
  EXPECT_EQ(kb_.ReactionTable.cell_count(), 0u);
}

TEST(DumpCellTest, CellNeverWrittenShowsEmptyPairs) {
  KnowledgeBase kb;
  CreateKb(kb, 3, 1, 5, 1);
  SetNames(kb, {"A", "B"}, {"X"});
  HeadlessConsole io;
  io.Type("x");
  const SubstanceCode s1 = 1, s2 = 10001, p = 2;
  // The base allows one method per cell, so one empty pair is shown, with slots 1 and 2, although
  // cell (1, 2) does not exist.
  DumpCell(kb, io, s1, s2, p, "d");
  EXPECT_EQ(Shown(io.screen().Dump()),
            PadTo("A +", 14) + PadTo("X", 14) + PadTo("->", 14) +
                PadTo("B", 14) + ">d<\n" + "Zaw.tabl.R (2-gi surowiec): 1\n" +
                "Opis (nr z tablicy R)     : 2");
}

}  // namespace
}  // namespace kompendium
