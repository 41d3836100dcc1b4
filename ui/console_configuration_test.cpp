/*
 * Checks how CONFIG.SYN is read through the console form of ReadConfiguration: the layouts that
 * must give equal values, the report printed from them, and the messages that end the program.
 * PairPerLine builds a configuration text, and Read puts it in a fresh folder and returns the
 * knowledge base filled from it. The failing cases call ReadConfiguration themselves, because they
 * also need the console and the ProgramEnd, which Read does not hand out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kb/configuration.h"
#include "kb/kb_test_support.h"
#include "platform/headless_console.h"
#include "ui/console_loading.h"

namespace kompendium {
namespace {

using testing_support::ExpectProgramEnd;
using testing_support::Shown;
using testing_support::TempFolder;

// The customary layout: one pair per line, label, comma, value.
std::string PairPerLine(const std::string& eol, const std::string& main = "120",
                        const std::string& aux = "30",
                        const std::string& descriptions = "500",
                        const std::string& methods = "20") {
  // Makes fourteen items: the labels are the odd positions and the values the even ones, so the
  // method count is item 8 in the error messages. The reaction base name is quoted because it
  // holds a comma; unquoted it would count as two items and shift those after it.
  return "Glowne," + main + eol + "Pomocnicze," + aux + eol + "Opisy," +
         descriptions + eol + "Metody," + methods + eol +
         "Baza reakcji,\"baza, nowa.txt\"" + eol + "Surowce,surowce.txt" + eol +
         "Listing,T" + eol;
}

KnowledgeBase Read(const std::string& config_text,
                   const std::string& file_name = "CONFIG.SYN") {
  TempFolder folder;
  folder.Write(file_name, config_text);
  KnowledgeBase kb;
  // Must be set before the call, since the configuration is looked for in this folder.
  kb.Folder = folder.path();
  HeadlessConsole io;
  ReadConfiguration(kb, io);
  return kb;
}

TEST(ConfigurationTest, LayoutsAndLineEndsGiveTheSameConfiguration) {
  // Blanks around unquoted values must be dropped, as with " 30" and "500 ", while the comma
  // inside the quotes stays part of the name.
  const std::string item_per_line =
      "Glowne\r\n120\r\nPomocnicze\r\n 30\r\nOpisy\r\n500 \r\nMetody\r\n20\r\n"
      "Baza reakcji\r\n\"baza, nowa.txt\"\r\nSurowce\r\n  surowce.txt  \r\n"
      "Listing\r\nT\r\nitems after the fourteenth are never read,x,y";
  for (const std::string& text :
       {PairPerLine("\r\n"), PairPerLine("\n"), item_per_line}) {
    KnowledgeBase kb = Read(text);
    EXPECT_EQ(kb.MaxMain, 120);
    EXPECT_EQ(kb.MaxAux, 30);
    EXPECT_EQ(kb.MaxDescriptions, 500);
    // The knowledge base counts slots, two for a method, so the 20 in the file becomes 40.
    EXPECT_EQ(kb.MaxSlots, 40);
    EXPECT_EQ(kb.ReactionBaseFile, "baza, nowa.txt");
    EXPECT_EQ(kb.SubstanceListFile, "surowce.txt");
    EXPECT_EQ(kb.ListingSwitch, "T");
  }
}

TEST(ConfigurationTest, FoundInLowerCaseAndListingSwitchKeptAsWritten) {
  std::string text = PairPerLine("\r\n");
  // Nine is the length of "Listing,T", so the switch alone changes case.
  text.replace(text.find("Listing,T"), 9, "Listing,t");
  KnowledgeBase kb = Read(text, "config.syn");
  EXPECT_EQ(kb.MaxMain, 120);
  EXPECT_EQ(kb.ListingSwitch, "t");
}

TEST(ConfigurationTest, ParameterReport) {
  KnowledgeBase kb = Read(PairPerLine("\r\n"));
  TextScreen screen;
  PrintParameterReport(kb, screen);
  EXPECT_EQ(Shown(screen.Dump()),
            "Z pliku CONFIG.SYN odczytano nastepujace parametry:\n"
            "Maksymalna liczba surowcow_glownych/produktow: 120\n"
            "Maksymalna liczba surowcow_pomocniczych      : 30\n"
            "Maksymalna liczba opisow reakcji w bazie     : 500\n"
            "Maksymalna liczba metod synetezy S1+S2=P1    : 20\n"
            "Baza danych reakcji                          :baza, nowa.txt\n"
            "Baza danych z surowcami                      :surowce.txt");
  // Rows and columns count from 1. The label takes 46 columns and the number starts with a blank
  // in column 47, so its first digit stands in column 48.
  EXPECT_EQ(screen.CharAt(2, 48), '1');
  // Seven ended lines leave the cursor at the start of the eighth row.
  EXPECT_EQ(screen.CursorRow(), 8);
}

TEST(ConfigurationTest, MissingOrShortFileEndsTheProgram) {
  TempFolder folder;
  KnowledgeBase kb;
  kb.Folder = folder.path();
  HeadlessConsole io;
  ProgramEnd end = ExpectProgramEnd([&] { ReadConfiguration(kb, io); });
  EXPECT_EQ(end.exit_status, 1);
  EXPECT_EQ(end.message_lines,
            std::vector<std::string>{"Nie ma pliku *CONFIG.SYN*."});
  // The message has to reach both the ProgramEnd and the screen, so both are compared.
  EXPECT_EQ(Shown(io.screen().Dump()), "Nie ma pliku *CONFIG.SYN*.");

  std::string text = PairPerLine("\r\n");
  text.resize(text.find("Surowce"));  // ten items
  folder.Write("CONFIG.SYN", text);
  // A second console keeps the message of the missing file out of the next dump.
  HeadlessConsole io2;
  // The cut leaves five pairs, so the label at position 11 is the first item that cannot be read.
  end = ExpectProgramEnd([&] { ReadConfiguration(kb, io2); });
  EXPECT_EQ(end.exit_status, 1);
  EXPECT_EQ(Shown(io2.screen().Dump()),
            "Czytanie poza koncem pliku *CONFIG.SYN*:\n"
            "brak pozycji 11 z 14.");
}

TEST(ConfigurationTest, LimitErrors) {
  // One value of the four is bad in a case, and `lines` is the whole message: first the item's
  // position and meaning, then the value and its allowed range.
  struct Case {
    std::string main, aux, descriptions, methods;
    std::vector<std::string> lines;
  };
  const std::string main_item =
      "Plik *CONFIG.SYN*, pozycja 2 (liczba surowcow_glownych/produktow):";
  // Three kinds of failure have their own wording. 1000000000 is a number but above the limit,
  // 4294967296 is 2^32 and does not fit in 32 bits, and "12x" or an empty value is no whole
  // number. The method limit follows from the doubling into slots: 1073741823 gives 2147483646,
  // while 1073741824 would give 2147483648, one more than a signed 32-bit number holds.
  const std::vector<Case> cases = {
      {"0",
       "30",
       "500",
       "20",
       {main_item, "*0* jest poza zakresem: dozwolone od 1 do 999999999."}},
      {"1000000000",
       "30",
       "500",
       "20",
       {main_item,
        "*1000000000* jest poza zakresem: dozwolone od 1 do 999999999."}},
      {"12x",
       "30",
       "500",
       "20",
       {main_item,
        "*12x* nie jest liczba calkowita (dozwolone od 1 do 999999999)."}},
      {"4294967296",
       "30",
       "500",
       "20",
       {main_item,
        "*4294967296* nie miesci sie w 32 bitach (dozwolone od 1 do "
        "999999999)."}},
      {"120",
       "1000000001",
       "500",
       "20",
       {"Plik *CONFIG.SYN*, pozycja 4 (liczba surowcow_pomocniczych):",
        "*1000000001* jest poza zakresem: dozwolone od 1 do 1000000000."}},
      {"120",
       "30",
       "-1",
       "20",
       {"Plik *CONFIG.SYN*, pozycja 6 (liczba opisow reakcji):",
        "*-1* jest poza zakresem: dozwolone od 1 do 2147483646."}},
      {"120",
       "30",
       "500",
       "1073741824",
       {"Plik *CONFIG.SYN*, pozycja 8 (liczba metod synetezy S1+S2=P1):",
        "*1073741824* jest poza zakresem: dozwolone od 1 do 1073741823."}},
      {"120",
       "30",
       "500",
       "",
       {"Plik *CONFIG.SYN*, pozycja 8 (liczba metod synetezy S1+S2=P1):",
        "** nie jest liczba calkowita (dozwolone od 1 do 1073741823)."}},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("CONFIG.SYN",
                 PairPerLine("\r\n", c.main, c.aux, c.descriptions, c.methods));
    KnowledgeBase kb;
    kb.Folder = folder.path();
    HeadlessConsole io;
    ProgramEnd end = ExpectProgramEnd([&] { ReadConfiguration(kb, io); });
    EXPECT_EQ(end.exit_status, 1);
    EXPECT_EQ(end.message_lines, c.lines) << c.main << " " << c.methods;
  }
  // The largest values are accepted; so are values beyond the 16-bit
  // limits of the format (only memory, checked later, limits them).
  KnowledgeBase kb =
      Read(PairPerLine("\r\n", "9999", "22767", "32767", "16383"));
  EXPECT_EQ(kb.MaxAux, 22767);
  // Twice the 16383 methods of the file.
  EXPECT_EQ(kb.MaxSlots, 32766);
  kb = Read(PairPerLine("\r\n", "999999999", "1000000000", "2147483646",
                        "1073741823"));
  EXPECT_EQ(kb.MaxMain, 999999999);
  EXPECT_EQ(kb.MaxAux, 1000000000);
  EXPECT_EQ(kb.MaxDescriptions, 2147483646);
  // The largest method count doubled still fits in a signed 32-bit number.
  EXPECT_EQ(kb.MaxSlots, 2147483646);
}

}  // namespace
}  // namespace kompendium
