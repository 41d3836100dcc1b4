/*
 * Checks the loading of the reaction base, whose records are five items: first substrate, product,
 * second substrate, description and a separator. The fixture prepares small tables and a folder;
 * Load writes baza.txt there and runs the console loader, and LoadFailing does the same where the
 * program must end. Most tests compare the screen with the tables filled. Those on the order of
 * reports pass an InsertionLog to the loader in place of the console.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kb/kb_test_support.h"
#include "kb/reaction_base.h"
#include "platform/headless_console.h"
#include "platform/key_text.h"
#include "ui/console_loading.h"

namespace kompendium {
namespace {

using testing_support::CreateKb;
using testing_support::ExpectProgramEnd;
using testing_support::SetNames;
using testing_support::Shown;
using testing_support::TempFolder;

// One record in the form the program writes.
std::string Record(const std::string& s1, const std::string& p,
                   const std::string& s2, const std::string& d) {
  // The product stands between the two substrates. A record takes three lines, the last holding
  // the separator byte alone, and the line numbers expected for torn records are counted from
  // this.
  return "\"" + s1 + "\",\"" + p + "\",\"" + s2 + "\"\r\n\"" + d +
         "\"\r\n\xDB\r\n";
}

class ReactionBaseTest : public ::testing::Test {
 protected:
  // The tables must exist before names are put into them. The names get their numbers by position:
  // A is 1, B is 2, C is 3 and "kwas, octowy" is 4.
  void SetUp() override {
    CreateKb(kb_, 5, 2, 20, 4);
    SetNames(kb_, {"A", "B", "C", "kwas, octowy"}, {"X"});
    kb_.Folder = folder_.path();
    kb_.ReactionBaseFile = "baza.txt";
  }
  // Overwrites baza.txt, so a test that needs another spelling of the file name writes the file
  // itself.
  void Load(const std::string& text) {
    folder_.Write("baza.txt", text);
    LoadReactionBase(kb_, io_);
  }
  ProgramEnd LoadFailing(const std::string& text) {
    return ExpectProgramEnd([&] { Load(text); });
  }

  TempFolder folder_;
  KnowledgeBase kb_;
  HeadlessConsole io_;
};

TEST_F(ReactionBaseTest, LoadsEveryRecordInAnyLayout) {
  // Four records in three layouts. A quoted item may hold a comma, an unquoted one ends at the
  // comma or line end, and the separator may be the single byte, an empty line or the block in
  // UTF-8.
  Load(Record("A", "B", "C", "opis, z przecinkiem") +
       "A\nB\nX\nbez cudzyslowu\n\n" +  // LF ends, empty separator
       "\"kwas, octowy\",C,A,utf\r\n\xE2\x96\x88\r\n" +  // block in UTF-8
       Record("A", "B", "C", "inny opis"));
  EXPECT_EQ(Shown(io_.screen().Dump()), "");
  EXPECT_EQ(kb_.DescriptionCount, 4);
  // Two records differing only in their description: two methods of a cell.
  EXPECT_EQ(kb_.ReactionTable.Pair(1, 2, 1).second_substrate, 3);
  // X, the first auxiliary name, is stored as 10001, which keeps it apart from the numbers of the
  // main names.
  EXPECT_EQ(kb_.ReactionTable.Pair(1, 2, 2).second_substrate, 10001);
  EXPECT_EQ(kb_.ReactionTable.Pair(1, 2, 3).second_substrate, 3);
  // The fourth record read has description 4, though it is the third pair of its cell:
  // descriptions are numbered over the whole base.
  EXPECT_EQ(kb_.ReactionTable.Pair(1, 2, 3).description, 4);
  EXPECT_EQ(kb_.Descriptions[1], "opis, z przecinkiem");
  EXPECT_EQ(kb_.Descriptions[2], "bez cudzyslowu");
  // Third record: "kwas, octowy" is 4, C is 3 and A is 1.
  EXPECT_EQ(kb_.ReactionTable.Pair(4, 3, 1).second_substrate, 1);
  EXPECT_EQ(kb_.ReactionBasePath, folder_.path() / "baza.txt");
}

// The old end-of-file mark ends the base: a record behind it is not read.
TEST_F(ReactionBaseTest, RecordsBehindTheEndOfFileMarkAreNotRead) {
  Load(Record("A", "B", "C", "przed") + "\x1A" + Record("A", "B", "C", "po"));
  // The mark is no text after the last record, so it gives no report of an abnormal end.
  EXPECT_EQ(Shown(io_.screen().Dump()), "");
  EXPECT_EQ(kb_.DescriptionCount, 1);
  EXPECT_EQ(kb_.Descriptions[1], "przed");
}

TEST_F(ReactionBaseTest, AppendingGoesToTheFileFoundWhateverItsCase) {
  folder_.Write("BAZA.TXT", Record("A", "B", "C", "d"));
  LoadReactionBase(kb_, io_);
  // The path keeps the spelling found in the folder, not the one set in ReactionBaseFile.
  EXPECT_EQ(kb_.ReactionBasePath, folder_.path() / "BAZA.TXT");
  EXPECT_EQ(kb_.DescriptionCount, 1);
}

TEST_F(ReactionBaseTest, TextAfterTheLastRecordIsAnAbnormalEnd) {
  struct Case {
    std::string tail, line;
  };
  // A lone line end counts as an empty item and is reported as **. The word is reported alike with
  // and without a line end behind it.
  const std::vector<Case> cases = {
      {"\r\n", "Nienormalne zakonczenie bazy haslem **"},
      {"koniec\r\n", "Nienormalne zakonczenie bazy haslem *koniec*"},
      {"koniec", "Nienormalne zakonczenie bazy haslem *koniec*"},
  };
  for (const Case& c : cases) {
    // Makes the tables anew, so the pairs of the case before do not stay in the cells.
    SetUp();
    HeadlessConsole io;
    folder_.Write("baza.txt", Record("A", "B", "C", "1") +
                                  Record("B", "C", "A", "2") + c.tail);
    // Starts the count again, so the 2 expected below stands for this case's records.
    kb_.DescriptionCount = 0;
    LoadReactionBase(kb_, io);
    EXPECT_EQ(Shown(io.screen().Dump()), c.line) << c.tail;
    EXPECT_EQ(kb_.DescriptionCount, 2) << c.tail;
  }
}

TEST_F(ReactionBaseTest, WrongSeparatorEndsTheProgram) {
  // The unquoted comma splits the description: "opis" becomes the fourth item and "z przecinkiem"
  // lands where the separator should be. The message therefore shows the items up to "opis".
  ProgramEnd end =
      LoadFailing(Record("A", "B", "C", "1") + "A,B,C,opis,z przecinkiem\r\n");
  EXPECT_EQ(end.exit_status, 1);
  const std::vector<std::string> lines = {
      "Blad podczas ladowania bazy. Bledna struktura danych. Ostatnio "
      "sczytano:",
      "Sur1-produkt-Sur2-opis", "*A*B*C*opis*"};
  EXPECT_EQ(end.message_lines, lines);
  EXPECT_EQ(Shown(io_.screen().Dump()),
            lines[0] + "\n" + lines[1] + "\n" + lines[2]);
  // The record before the faulty one had already been stored.
  EXPECT_EQ(kb_.DescriptionCount, 1);
}

TEST_F(ReactionBaseTest, MissingNameDoesNotStopTheLoading) {
  Load(Record("A", "Q", "C", "1") + Record("A", "B", "C", "2"));
  EXPECT_EQ(Shown(io_.screen().Dump()),
            "Nie ma produktu:*Q*.\nSuro1-Produkt-Suro2-Opis\n*A*Q*C*1");
  // The record with the unknown product uses up no description number, so the next one gets number
  // 1.
  EXPECT_EQ(kb_.DescriptionCount, 1);
  EXPECT_EQ(kb_.Descriptions[1], "2");
}

// A batch's stored methods are reported as runs, each in its place among
// the other reports; ESC waiting ends the loading at the first of them.
TEST_F(ReactionBaseTest, StoredMethodsAreReportedAsRunsInTheirPlace) {
  folder_.Write("baza.txt",
                Record("A", "B", "C", "1") + Record("A", "C", "X", "2") +
                    Record("A", "Q", "C", "3") + Record("B", "C", "A", "4"));
  testing_support::InsertionLog log;
  LoadReactionBase(kb_, log);
  const std::string no_product =
      std::to_string(static_cast<int>(InsertOutcome::kNoProduct));
  // The unknown product in the third record splits the stored methods into a run of two and a run
  // of one. Its own line gives the outcome's number and the method as S1+S2->P.
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "stored 2", no_product + " A+C->Q", "stored 1"}));
  EXPECT_EQ(kb_.DescriptionCount, 3);

  // The same file is loaded into new tables, as kb_ already holds its methods.
  KnowledgeBase again;
  CreateKb(again, 5, 2, 20, 4);
  SetNames(again, {"A", "B", "C", "kwas, octowy"}, {"X"});
  again.Folder = folder_.path();
  again.ReactionBaseFile = "baza.txt";
  // The key is due at the present time, so the first look for ESC finds it.
  io_.TypeAt(io_.NowSeconds(), kKeyEsc);
  const ProgramEnd end =
      ExpectProgramEnd([&] { LoadReactionBase(again, io_); });
  // Ending by ESC gives status 0, where the loading errors give 1.
  EXPECT_EQ(end.exit_status, 0);
  // The look takes the key out of the queue.
  EXPECT_EQ(io_.keys_left(), 0u);
}

// Over a base read in several parts, the parts stored whole join the runs
// of their neighbours, and the reading ends at the file's end.
TEST_F(ReactionBaseTest, RunsGoOnAcrossPartsStoredWhole) {
  KnowledgeBase kb;
  CreateKb(kb, 100, 2, 10000, 4);
  std::vector<std::string> names;
  for (int i = 1; i <= 100; ++i) names.push_back("n" + std::to_string(i));
  SetNames(kb, names, {"X"});
  kb.Folder = folder_.path();
  kb.ReactionBaseFile = "baza.txt";
  // Some 900 KB: parts of a quarter of a megabyte at most.
  std::string text;
  constexpr int kRecords = 6000;
  // The first substrate changes with each record and the product after every hundred, so the 6000
  // records use 60 products and no two of them share a cell. No cell can fill up and add reports
  // of its own.
  for (int i = 0; i < kRecords; ++i) {
    // The last record but one gets an unknown name. That leaves 5998 stored methods in front of
    // its report and one behind it.
    const std::string s1 = i == kRecords - 2 ? "brak" : names[i % 100];
    // The dots lengthen the text so that it is read in more than one part.
    text += Record(s1, names[(i / 100) % 100], "X",
                   "opis " + std::to_string(i) + std::string(120, '.'));
  }
  folder_.Write("baza.txt", text);
  testing_support::InsertionLog log;
  LoadReactionBase(kb, log);
  const std::string no_s1 =
      std::to_string(static_cast<int>(InsertOutcome::kNoFirstSubstrate));
  // One single line for the first 5998 methods shows that the borders between parts do not break a
  // run. Record 5998, counted from 0, has product index 59, which is n60.
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"stored " + std::to_string(kRecords - 2),
                                      no_s1 + " brak+X->n60", "stored 1"}));
  EXPECT_EQ(kb.DescriptionCount, kRecords - 1);
  EXPECT_EQ(kb.ReactionBaseReadUpTo, static_cast<int64_t>(text.size()));
}

TEST_F(ReactionBaseTest, EmptyOrMissingFileEndsTheProgram) {
  ProgramEnd end = LoadFailing("");
  EXPECT_EQ(end.exit_status, 1);
  // An empty file is an error at the first item of record 1, not a base without methods.
  EXPECT_EQ(end.message_lines,
            (std::vector<std::string>{"Czytanie poza koncem pliku *baza.txt*:",
                                      "brak pozycji 1 z 5 w rekordzie nr 1."}));
  kb_.ReactionBaseFile = "nie_ma.txt";
  end = ExpectProgramEnd([&] { LoadReactionBase(kb_, io_); });
  EXPECT_EQ(end.message_lines,
            std::vector<std::string>{"Nie ma pliku *nie_ma.txt*."});
}

// A record cut off at the end (as a program killed while appending leaves
// it) is reported with its line; its bytes go to the side file, the file
// keeps the whole records, and those are loaded.
TEST_F(ReactionBaseTest, TornLastRecordIsMovedAsideAndTheRestLoads) {
  struct Case {
    std::string whole, torn;
    int line;
    int loaded;
  };
  // The line reported is where the torn record begins. The first case has three whole lines before
  // it, giving 4. The second has three and then five, giving 9, and it breaks off inside an open
  // quotation.
  const std::vector<Case> cases = {
      {Record("A", "B", "C", "1"), "A,B\r\n", 4, 1},
      {Record("A", "B", "C", "1") + "A\nB\nX\nx\n\n",
       "\"A\",\"C\",\"X\"\r\n\"op", 9, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.torn);
    // New tables for each case, so the number loaded and the place read up to belong to this file
    // alone.
    KnowledgeBase kb;
    CreateKb(kb, 5, 2, 20, 4);
    SetNames(kb, {"A", "B", "C", "kwas, octowy"}, {"X"});
    kb.Folder = folder_.path();
    kb.ReactionBaseFile = "baza.txt";
    // Clears what the case before left, so the comparison below sees this case's bytes alone.
    std::filesystem::remove(folder_.path() / "baza.txt.urwane");
    HeadlessConsole io;
    folder_.Write("baza.txt", c.whole + c.torn);
    LoadReactionBase(kb, io);
    EXPECT_EQ(Shown(io.screen().Dump()),
              "Urwany ostatni rekord w pliku *baza.txt*, wiersz " +
                  std::to_string(c.line) +
                  ".\nPrzeniesiono go do pliku *baza.txt.urwane*; reszta "
                  "bazy wczytana.");
    EXPECT_EQ(kb.DescriptionCount, c.loaded);
    // Both files are compared byte for byte: together they must hold all that was written, with
    // the cut exactly at the end of the last whole record.
    EXPECT_EQ(testing_support::ReadFile(folder_.path() / "baza.txt"), c.whole);
    EXPECT_EQ(testing_support::ReadFile(folder_.path() / "baza.txt.urwane"),
              c.torn);
    // The place read up to is the end of the whole records, which is also the new end of the file.
    EXPECT_EQ(kb.ReactionBaseReadUpTo, static_cast<int64_t>(c.whole.size()));
  }
}

// With no whole record before it, the torn one stays: moved aside, it would
// leave an empty file, which no later start could read.
TEST_F(ReactionBaseTest, ATornFirstRecordStaysInTheFile) {
  KnowledgeBase kb;
  CreateKb(kb, 5, 2, 20, 4);
  SetNames(kb, {"A", "B", "C"}, {"X"});
  kb.Folder = folder_.path();
  kb.ReactionBaseFile = "baza.txt";
  HeadlessConsole io;
  // Four items are there and the separator is missing, which is enough to make the record torn.
  const std::string torn = "A,B,C,\"opis\"\r\n";
  folder_.Write("baza.txt", torn);
  LoadReactionBase(kb, io);
  EXPECT_EQ(Shown(io.screen().Dump()),
            "Urwany ostatni rekord w pliku *baza.txt*, wiersz 1.\n"
            "Zostaje w pliku, ktory bez niego bylby pusty;\n"
            "zapis nowej metody przeniesie go do pliku *baza.txt.urwane*.");
  EXPECT_EQ(kb.DescriptionCount, 0);
  EXPECT_EQ(testing_support::ReadFile(folder_.path() / "baza.txt"), torn);
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "baza.txt.urwane"));
  // No whole record was read, so the place read up to stays at the start of the file.
  EXPECT_EQ(kb.ReactionBaseReadUpTo, 0);
}

}  // namespace
}  // namespace kompendium
