/*
 * Runs LoadSubstanceLists on small files written to a temporary folder and checks the names,
 * counts, index entries and screen text it leaves, or the message with which it ends the program.
 * Load writes the file and then reads it into the fixture's knowledge base and console, so a
 * second call within one test starts from what the first call left there. Failing texts go through
 * LoadFailing, which hands back the status and message lines of the program end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kb/kb_test_support.h"
#include "kb/substance_lists.h"
#include "platform/headless_console.h"
#include "ui/console_loading.h"

namespace kompendium {
namespace {

using testing_support::CreateKb;
using testing_support::ExpectProgramEnd;
using testing_support::Shown;
using testing_support::TempFolder;

class SubstanceListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Room for 4 main and 2 auxiliary names, the limits that ListLongerThanItsTable fills exactly
    // and then exceeds.
    CreateKb(kb_, 4, 2, 10, 2);
    kb_.Folder = folder_.path();
    kb_.SubstanceListFile = "surowce.txt";
  }
  void Load(const std::string& text) {
    folder_.Write("surowce.txt", text);
    LoadSubstanceLists(kb_, io_);
  }
  ProgramEnd LoadFailing(const std::string& text) {
    return ExpectProgramEnd([&] { Load(text); });
  }

  TempFolder folder_;
  KnowledgeBase kb_;
  HeadlessConsole io_;
};

TEST_F(SubstanceListsTest, ReadsBothListsAndPrintsTheCounts) {
  // A comma and a line end both finish a name, a bare LF counts as a line end, and quotes keep the
  // comma inside a name. The three lines before the first end mark therefore give four names.
  Load(
      "woda\r\n\"kwas, octowy\"\r\netanol,woda\r\nkoniecsurowcowglownych\r\n"
      "H2SO4\nNaOH\nkoniecpomocniczych\r\nnot read\r\n");
  EXPECT_EQ(kb_.MainCount, 4);
  EXPECT_EQ(kb_.AuxCount, 2);
  // Names are numbered from 1 and entry 0 stays blank, which lets Find answer 0 for a name it does
  // not hold.
  EXPECT_EQ(
      testing_support::Names(kb_.MainNames),
      (std::vector<std::string>{"", "woda", "kwas, octowy", "etanol", "woda"}));
  EXPECT_EQ(testing_support::Names(kb_.AuxNames),
            (std::vector<std::string>{"", "H2SO4", "NaOH"}));
  // A duplicate name is found at its first place.
  EXPECT_EQ(kb_.MainIndex.Find("woda"), 1);
  EXPECT_EQ(kb_.MainIndex.Find("etanol"), 3);
  EXPECT_EQ(kb_.AuxIndex.Find("NaOH"), 2);
  EXPECT_EQ(kb_.MainIndex.Find("NaOH"), 0);
  EXPECT_EQ(Shown(io_.screen().Dump()),
            "Przeczytano 4  substratow / produktow organicznych.\n"
            "Przeczytano 2  surowcow pomocniczych.");
  // Przeczytano fills columns 1 to 11 in colour 7, the number with a blank on each side fills 12
  // to 14 in colour F, and column 15 is back to 7.
  EXPECT_EQ(io_.screen().DumpForeground().substr(0, 15), "77777777777FFF7");
  EXPECT_EQ(io_.screen().At(1, 15).attr, 0x07);
}

TEST_F(SubstanceListsTest, OnlyEndMarksGiveEmptyLists) {
  Load("koniecsurowcowglownych\r\nkoniecpomocniczych\r\n");
  EXPECT_EQ(kb_.MainCount, 0);
  EXPECT_EQ(kb_.AuxCount, 0);
  EXPECT_EQ(Shown(io_.screen().Dump()),
            "Przeczytano 0  substratow / produktow organicznych.\n"
            "Przeczytano 0  surowcow pomocniczych.");
}

TEST_F(SubstanceListsTest, EmptyNamesAndCapitalisedEndMarkAreNames) {
  // The empty line is name 2. End marks are compared with case, so the capitalised one becomes
  // name 3 and the list runs on to the exact spelling.
  Load(
      "a\r\n\r\nKoniecsurowcowglownych\r\nkoniecsurowcowglownych\r\n"
      "koniecpomocniczych");
  EXPECT_EQ(kb_.MainCount, 3);
  EXPECT_EQ(kb_.MainNames[2], "");
  EXPECT_EQ(kb_.MainNames[3], "Koniecsurowcowglownych");
  EXPECT_EQ(kb_.MainIndex.Find(""), 2);
  EXPECT_EQ(kb_.AuxIndex.Find(""), 0);
}

TEST_F(SubstanceListsTest, ListLongerThanItsTable) {
  // Exactly MaxMain and MaxAux names fit.
  Load("a,b,c,d,koniecsurowcowglownych,x,y,koniecpomocniczych");
  EXPECT_EQ(kb_.MainCount, 4);
  EXPECT_EQ(kb_.AuxCount, 2);

  // The four names of the load above are not counted again: e is number 5 of this file, one past
  // the table.
  ProgramEnd end = LoadFailing("a,b,c,d,e,koniecsurowcowglownych");
  EXPECT_EQ(end.exit_status, 1);
  EXPECT_EQ(end.message_lines,
            (std::vector<std::string>{
                "Za dluga lista surowcow glownych w pliku *surowce.txt*:",
                "nazwa nr 5 *e* poza tablica (indeks poza zakresem 1..4)."}));

  // Each list is numbered on its own, so z is auxiliary name 3 for a table of 2.
  end = LoadFailing("koniecsurowcowglownych,x,y,z,koniecpomocniczych");
  EXPECT_EQ(end.message_lines,
            (std::vector<std::string>{
                "Za dluga lista surowcow pomocniczych w pliku *surowce.txt*:",
                "nazwa nr 3 *z* poza tablica (indeks poza zakresem 1..2)."}));
}

TEST_F(SubstanceListsTest, MissingEndMarkOrFile) {
  ProgramEnd end = LoadFailing("a\r\nb\r\n");
  EXPECT_EQ(end.exit_status, 1);
  EXPECT_EQ(end.message_lines,
            (std::vector<std::string>{
                "Czytanie poza koncem pliku *surowce.txt*:",
                "brak znacznika konca listy *koniecsurowcowglownych*."}));

  end = LoadFailing("a\r\nkoniecsurowcowglownych\r\nx\r\n");
  EXPECT_EQ(end.message_lines[1],
            "brak znacznika konca listy *koniecpomocniczych*.");
  // The first count line was printed before the auxiliary list failed.
  EXPECT_NE(io_.screen().Dump().find(
                "Przeczytano 1  substratow / produktow organicznych."),
            std::string::npos);

  // The old end-of-file mark ends the file: the end mark behind it is
  // never read.
  end = LoadFailing(
      "a\r\nkoniecsurowcowglownych\r\n\x1A\r\nkoniecpomocniczych\r\n");
  EXPECT_EQ(end.message_lines[1],
            "brak znacznika konca listy *koniecpomocniczych*.");

  // Calls the loader directly, because Load would only write surowce.txt and the file named here
  // has to be absent.
  kb_.SubstanceListFile = "brak.txt";
  end = ExpectProgramEnd([&] { LoadSubstanceLists(kb_, io_); });
  EXPECT_EQ(end.message_lines,
            std::vector<std::string>{"Nie ma pliku *brak.txt*."});
}

TEST_F(SubstanceListsTest, FileNameMatchedWithoutCaseAndWithBackslashes) {
  // Load still writes the name in small letters, so the file is found only if case is ignored.
  kb_.SubstanceListFile = "SUROWCE.TXT";
  Load("a,koniecsurowcowglownych,koniecpomocniczych");
  EXPECT_EQ(kb_.MainCount, 1);

  std::filesystem::create_directories(folder_.path() / "dane");
  folder_.Write("dane/Surowce.Txt",
                "a,b,koniecsurowcowglownych,koniecpomocniczych");
  // Two names instead of one show that the file in the subfolder was read, not surowce.txt beside
  // it.
  kb_.SubstanceListFile = "dane\\SUROWCE.TXT";
  LoadSubstanceLists(kb_, io_);
  EXPECT_EQ(kb_.MainCount, 2);
}

}  // namespace
}  // namespace kompendium
