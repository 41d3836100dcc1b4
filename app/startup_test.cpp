/*
 * Runs the start-up on small bases written to a folder and compares the session and the screen at
 * the point where the run stops. The script of keys decides that point: with no key it stops at
 * the start screen, ESC ends it there, and any other key lets the loading go through.
 * Configuration, name lists and reactions must be written before RunStartup, which reads them.
 * Memory figures are passed in as functions, so that the printed numbers do not depend on the
 * machine.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <string>

#include "app/app_test_support.h"
#include "app/main_menu.h"
#include "kb/parallel_parts.h"
#include "platform/headless_console.h"
#include "platform/key_text.h"

namespace kompendium {
namespace {

using app_testing::BaseFolder;
using app_testing::FixedMemory;
using app_testing::Record;
using app_testing::WriteConfig;
using testing_support::ExpectProgramEnd;
using testing_support::ExpectScriptEnd;

class StartupTest : public ::testing::Test {
 protected:
  // The files are looked for in this folder, so it has to be set before the run.
  void SetUp() override { s_.kb.Folder = folder_.path(); }

  // A base whose names are n1..n<main> and x1..x<aux>.
  void WriteNames(int main, int aux) {
    // Each group of names is closed by its own end line: WriteNames(3, 1) gives n1, n2, n3, the
    // first end line, x1 and the second end line.
    std::string list;
    for (int i = 1; i <= main; ++i) list += "n" + std::to_string(i) + "\r\n";
    list += "koniecsurowcowglownych\r\n";
    for (int i = 1; i <= aux; ++i) list += "x" + std::to_string(i) + "\r\n";
    list += "koniecpomocniczych\r\n";
    folder_.Write("surowce.txt", list);
  }

  BaseFolder folder_;
  HeadlessConsole io_;
  Session s_{io_};
};

TEST_F(StartupTest, StartScreenWithoutPixelsShowsTheReplacementLines) {
  // The four limits are main names, auxiliary names, descriptions and methods for one S1+S2=P1, in
  // the order in which the report below prints them.
  WriteConfig(folder_, 60, 40, 500, 20);
  WriteNames(3, 1);
  // A record is given as first substrate, product, second substrate, description: here n1 with x1
  // gives n2.
  folder_.Write("reakcje.txt", Record("n1", "n2", "x1", "d"));
  // No key: the script runs out at the start screen's key wait.
  ExpectScriptEnd([&] { RunStartup(s_, FixedMemory); });
  EXPECT_FALSE(s_.VgaPresent);
  // The headless console shows no pixels unless told to, which selects this mode and the five
  // lines in place of the picture.
  EXPECT_EQ(io_.display().mode(), VideoMode::kEga640x350);
  EXPECT_EQ(s_.NoticeLine, kNoticeLine);
  // The replacement lines start at row 17, column 60, and so share rows 17 to 21 with the
  // parameter report, which was printed before them. Blanks at the end of a row are not part of
  // the dump.
  const std::string expected =
      "KOMPENDIUM v1.4 - planowanie syntez organicznych z bazy metod reakcji\n"
      "\n"
      "Program powstal dla chemikow, ktorzy planuja syntezy organiczne oraz "
      "szukaja\n"
      "drogi od prostych surowcow do produktu. Baza wiedzy programu zbiera "
      "metody:\n"
      "pierwszy substrat, drugi substrat lub reagent, produkt i opis "
      "postepowania.\n"
      "Kazda metode widac od strony obu substratow, a procedura THINK sklada z "
      "nich\n"
      "cale ciagi reakcji. Nowe metody, wpisane z klawiatury, od razu ida do "
      "bazy !\n"
      "Program dedykujemy wszystkim, ktorzy uczyli nas chemii organicznej, i "
      "ktorzy\n"
      "dodawali wiary, ze kazda synteza zaczyna sie od jednego pomyslu !\n"
      "   Nowa wersja programu v1.4 KOMPENDIUM zna ponad 1000 reakcji "
      "organicznych,\n"
      " nawet takich, ktore z pozoru nie zachodza, jak reakcje Friedela - "
      "Craftsa z\n"
      " dienami, karbonylowanie lub aminowanie alkenow czy rozne przemiany "
      "alkanow.\n"
      " W polaczeniu z procedura THINK daje mozliwosci wygenerowania wielu "
      "niezwy-\n"
      " klych sciezek reakcji i moze byc narzedziem w szukaniu nieodkrytych "
      "drog.\n"
      "\n"
      "\n"
      "Z pliku CONFIG.SYN odczytano nastepujace parametry:        "
      "Wyswietlenie\n"
      "Maksymalna liczba surowcow_glownych/produktow: 60          fotografii\n"
      "Maksymalna liczba surowcow_pomocniczych      : 40          niemozliwe.\n"
      "Maksymalna liczba opisow reakcji w bazie     : 500         bo to nie\n"
      "Maksymalna liczba metod synetezy S1+S2=P1    : 20          VGA !\n"
      "Baza danych reakcji                          :reakcje.txt\n"
      "Baza danych z surowcami                      :surowce.txt\n"
      "                      Wcisnij dowolny klawisz.\n";
  EXPECT_EQ(io_.screen().Dump(), expected);
  // Every text in colour 15; the dedication lines have their given lengths.
  for (int row = 1; row <= 24; ++row) {
    // An empty line prints no character, so its cells do not take colour 15.
    if (row == 2 || row == 15 || row == 16) continue;  // empty lines
    EXPECT_EQ(io_.screen().AttrAt(row, 1), MakeAttr(15, 0)) << row;
  }
  // The longest has 76 characters, so each line fits on one row of 80 and the rows after it keep
  // their numbers.
  const int lengths[] = {76, 75, 75, 76, 76, 76, 65};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(kDedicationLines[i].size(), lengths[i]);
  // Nothing was created before the key.
  EXPECT_TRUE(s_.kb.MainNames.empty());
}

// The loading's threads are running by the time the start screen waits for
// its key, so that the loading after it finds them.
TEST_F(StartupTest, TheLoadingThreadsStartBeforeTheStartScreenWaits) {
  // The threads serve the whole process. Once they run, the zero expected below would prove
  // nothing about this start-up.
  if (PartThreadsAddressSpaceToCome() == 0) {
    GTEST_SKIP() << "no threads to start, or started by an earlier test";
  }
  WriteConfig(folder_, 60, 40, 500, 20);
  WriteNames(3, 1);
  folder_.Write("reakcje.txt", Record("n1", "n2", "x1", "d"));
  ExpectScriptEnd([&] { RunStartup(s_, FixedMemory); });
  // The tables are still empty, so the run stopped before the loading and the threads were not
  // started by it.
  EXPECT_TRUE(s_.kb.MainNames.empty());
  EXPECT_EQ(PartThreadsAddressSpaceToCome(), 0);
}

TEST_F(StartupTest, EscAtTheStartScreenEndsTheProgram) {
  WriteConfig(folder_, 60, 40, 500, 20);
  WriteNames(3, 1);
  folder_.Write("reakcje.txt", Record("n1", "n2", "x1", "d"));
  io_.Type(kKeyEsc);
  io_.Type("x");  // never read
  ProgramEnd end = ExpectProgramEnd([&] { RunStartup(s_, FixedMemory); });
  EXPECT_EQ(end.exit_status, 0);
  EXPECT_TRUE(end.message_lines.empty());
  // ESC was taken at the start screen and nothing asked for a key after it.
  EXPECT_EQ(io_.keys_left(), 1u);
  EXPECT_TRUE(s_.kb.MainNames.empty());
}

// Values beyond the 16-bit limits are accepted; what the tables of the
// configuration need is weighed against the free memory before anything is
// shown or created.
TEST_F(StartupTest, AConfigurationThatCannotFitEndsBeforeTheStartScreen) {
  // Enough descriptions to outgrow the small room given below, though the files themselves hold
  // one reaction.
  WriteConfig(folder_, 20000, 40, 100000, 20);
  WriteNames(3, 1);
  folder_.Write("reakcje.txt", Record("n1", "n2", "x1", "d"));
  io_.Type("k");
  ProgramEnd end = ExpectProgramEnd([&] {
    // 1 << 20 is 1048576 bytes, about ten for each of the 100000 descriptions. A lambda without
    // captures converts to the function pointer that RunStartup takes.
    RunStartup(s_, FixedMemory, [] { return MemoryFigures{1 << 20, 1 << 20}; });
  });
  EXPECT_EQ(end.exit_status, 1);
  ASSERT_EQ(end.message_lines.size(), 3u);
  EXPECT_EQ(end.message_lines[1],
            "Plik *CONFIG.SYN*, pozycja 6 (liczba opisow reakcji):");
  // rfind from position 0 tests for a beginning. The number that follows depends on the sizes of
  // the tables and is left open.
  EXPECT_EQ(end.message_lines[2].rfind("*100000* wymaga ", 0), 0u);
  // The key is untouched, so the refusal came before the wait of the start screen.
  EXPECT_EQ(io_.keys_left(), 1u);
  EXPECT_TRUE(s_.kb.MainNames.empty());

  // With the memory there, the same configuration loads.
  HeadlessConsole io;
  // A new console and session, so that nothing of the refused run can help or hinder this one.
  Session s{io};
  s.kb.Folder = folder_.path();
  io.Type("k");
  // 64 << 20 is 67108864 bytes, which is enough for the same limits.
  RunStartup(s, FixedMemory, [] { return MemoryFigures{64 << 20, 64 << 20}; });
  EXPECT_EQ(s.kb.MaxMain, 20000);
  EXPECT_EQ(s.kb.DescriptionCount, 1);
}

TEST_F(StartupTest, WithPixelsTheStartScreenIsTheFramebufferWithThePicture) {
  // Set before the run, because the video mode is chosen at its beginning.
  io_.shows_pixels = true;
  WriteConfig(folder_, 60, 40, 500, 20);
  WriteNames(3, 1);
  folder_.Write("reakcje.txt", Record("n1", "n2", "x1", "d"));
  folder_.Write("patron.pcv", std::string("\x01\xf0", 2));  // width 2: 15, 0
  ExpectScriptEnd([&] { RunStartup(s_, FixedMemory); });
  EXPECT_TRUE(s_.VgaPresent);
  EXPECT_EQ(io_.display().mode(), VideoMode::kVga640x480);
  EXPECT_EQ(s_.PictureX, 470);
  EXPECT_EQ(s_.PictureY, 250);
  const Framebuffer& fb = io_.display().fb;
  EXPECT_EQ(fb.Pixel(470, 250), 15);
  EXPECT_EQ(fb.Palette(15), (Rgb6{60, 60, 60}));  // the text turned grey
  // Column 60 of row 17 is where "Wyswietlenie", 12 characters long, would stand; blanks there
  // show that the replacement was not printed as well.
  EXPECT_EQ(io_.screen().RowText(17).substr(59, 12), std::string(12, ' '));
  // The text is drawn with the 8x16 font: row 24 is pixel rows 368 to 383,
  // and "Wcisnij" begins at column 23 (x = 176).
  int lit = 0;
  for (int y = 368; y < 384; ++y) {
    // Counts the pixels of colour 15 in the one character cell, 8 by 16, that holds the W.
    for (int x = 176; x < 184; ++x) lit += fb.Pixel(x, y) == 15;
  }
  // One lit pixel is enough: the test asks whether text reaches the framebuffer, not how the
  // letter is shaped.
  EXPECT_GT(lit, 0);
}

TEST_F(StartupTest, AfterTheKeyTheTextModeShowsTheLoadingAndTheSummary) {
  WriteConfig(folder_, 60, 40, 500, 20);
  // The lists hold n1 to n4, x1 and x2; zz is in neither.
  WriteNames(4, 2);
  // Two methods with an auxiliary second substrate, one with a main one (n3,
  // which stands after n1: its reverse pair lands in an earlier cell), and
  // one with a name missing from the lists.
  folder_.Write("reakcje.txt", Record("n1", "n2", "x1", "a") +
                                   Record("n2", "n4", "x2", "b") +
                                   Record("n3", "n4", "n1", "c") +
                                   Record("n1", "zz", "x1", "e"));
  // One key leaves the start screen; the wait of the menu then finds none and ends the script.
  io_.Type("k");
  ExpectScriptEnd([&] {
    RunStartup(s_, FixedMemory);
    // Entries without operations are enough, since the loop is here only to draw the bar below the
    // summary.
    MainMenuLoop(s_, MenuTable{});
  });
  EXPECT_EQ(io_.display().mode(), VideoMode::kText);
  EXPECT_EQ(io_.display().fb.Palette(7), DefaultPalette()[7]);
  // Of the four records the one with zz is refused, which leaves 3. The pairs with x1 and x2 gain
  // no reverse, n3 with n1 gains one, and 3 + 1 gives the total of 4.
  EXPECT_EQ(s_.kb.BaseMethodCount, 3);
  EXPECT_EQ(s_.kb.TotalMethodCount, 4);
  // The output and the bar fit on the 25 rows without scrolling, so the rows addressed after the
  // comparison are those counted from the top here.
  const std::string expected =
      "Array Space przed deklaracja tablicy reakcji: 4000000\n"
      "Array Space dla strings (opisow, etc.)      : 4100000\n"
      "Array Space po    deklaracji tablicy reakcji: 4000000\n"
      "Array Space dla strings (opisow, etc.)      : 4100000\n"
      "Przeczytano 4  substratow / produktow organicznych.\n"
      "Przeczytano 2  surowcow pomocniczych.\n"
      "Trwa czytanie, ladowanie i kontrola bazy wiedzy...\n"
      "Nie ma produktu:*zz*.\n"
      "Suro1-Produkt-Suro2-Opis\n"
      "*n1*zz*x1*e\n"
      "Wprowadzanie danych zrodlowych zakonczone.\n"
      "Wprowadzono  3  reakcji bazowych.\n"
      "Przeszukiwanie w druga strone.\n"
      "Dodano  1  metod poprzez zamiane substratow miejscami.\n"
      "Sumaryczna ilosc metod w bazie:  4 v.Kompendium 1.4. Baza mniejsza od "
      "1000.\n"
      "Modernizacja danych zakonczona.\n"
      "Array Space po wczytaniu wszystkich danych  : 4000000\n"
      "Array Space dla danych typu strings         : 4100000\n"
      "\n"
      "\n"
      "\n"
      "KOMPENDIUM v1.4 - planowanie syntez organicznych z bazy metod reakcji\n"
      "\n"
      "Wyglad bazy  Syntezy S1+?=P  Reakcje:S1+S2=? Produkty ?+?=P <ENTER> "
      "Think !\n"
      "przeMiany S1+?=? Ciag reakcji: S1+?=S2+?=S3+?=P Fraza Licznosc";
  EXPECT_EQ(io_.screen().Dump(), expected);
  // The counts in colour 15, the texts around them in 7.
  EXPECT_EQ(io_.screen().AttrAt(12, 12), MakeAttr(7, 0));
  // A number is printed with a blank on both sides. "Wprowadzono " takes columns 1 to 12, so the 3
  // stands in column 14 and the text goes on in column 16.
  EXPECT_EQ(io_.screen().AttrAt(12, 14), MakeAttr(15, 0));
  EXPECT_EQ(io_.screen().AttrAt(12, 16), MakeAttr(7, 0));
  // The label takes 32 columns here, which puts the digit in column 34 and the text after it in
  // column 36.
  EXPECT_EQ(io_.screen().AttrAt(15, 34), MakeAttr(15, 0));
  EXPECT_EQ(io_.screen().AttrAt(15, 36), MakeAttr(7, 0));
}

TEST_F(StartupTest, GreetingTurnsAtAThousandMethodsInTotal) {
  // 998 or 997 methods with an auxiliary second substrate in cells of their
  // own, and one with a main second substrate that gains one reverse pair.
  for (int total : {1000, 999}) {
    // Each total gets its own folder, console and session, because a second start-up must not
    // build on the counts of the first.
    BaseFolder folder;
    HeadlessConsole io;
    Session s(io);
    s.kb.Folder = folder.path();
    // 1200 leaves room for the 999 descriptions of the larger base, and 60 for its 50 main names.
    WriteConfig(folder, 60, 5, 1200, 20);
    std::string list;
    for (int i = 1; i <= 50; ++i) list += "n" + std::to_string(i) + "\r\n";
    list += "koniecsurowcowglownych\r\nx1\r\nkoniecpomocniczych\r\n";
    folder.Write("surowce.txt", list);
    std::string base;
    // total - 2 of these, the last record and its reverse add up to total: 998 + 1 + 1 = 1000.
    for (int k = 0; k < total - 2; ++k) {
      // Quotient and remainder by 40 give each k its own pair of substrate and product: 0 gives n1
      // and n1, 997 gives n25 and n38. No cell gets a second method, so neither duplicates nor the
      // limit of 20 can change the count.
      base += Record("n" + std::to_string(1 + k / 40),
                     "n" + std::to_string(1 + k % 40), "x1",
                     "m" + std::to_string(k));
    }
    // n50 with n48 gives n49, and both substrates are main ones, so the reverse pass adds n48 with
    // n50. The loop above uses no name beyond n40, which keeps these cells free.
    base += Record("n50", "n49", "n48", "ostatnia");
    folder.Write("reakcje.txt", base);
    io.Type("k");
    RunStartup(s, FixedMemory);
    const std::string dump = io.screen().Dump();
    EXPECT_EQ(s.kb.TotalMethodCount, total);
    // The reverse method is not a base method, so this count is one below the total.
    const std::string base_line =
        "Wprowadzono  " + std::to_string(total - 1) + "  reakcji bazowych.";
    EXPECT_NE(dump.find(base_line), std::string::npos) << dump;
    // The greeting needs more than 999 methods, so 1000 and 999 lie on the two sides of the
    // change.
    const std::string summary =
        total == 1000 ? "Sumaryczna ilosc metod w bazie:  1000    WERSJA "
                        "KOMPENDIUM 1.4. WITA !"
                      : "Sumaryczna ilosc metod w bazie:  999 v.Kompendium "
                        "1.4. Baza mniejsza od 1000.";
    EXPECT_NE(dump.find(summary), std::string::npos) << dump;
  }
}

TEST_F(StartupTest, MemoryIsMeasuredAtEachOfTheThreePoints) {
  WriteConfig(folder_, 60, 40, 500, 20);
  WriteNames(3, 1);
  folder_.Write("reakcje.txt", Record("n1", "n2", "x1", "d"));
  io_.Type("k");
  // Static, so that the lambda can count without a capture; with one it would not convert to the
  // function pointer.
  static int calls = 0;
  // The initialiser of a static runs once in a process, so a repeated run of the test needs this
  // reset.
  calls = 0;
  RunStartup(s_, [] {
    ++calls;
    // Call n gives 10n and 10n + 1: 10 and 11, then 20 and 21, then 30 and 31. Each printed figure
    // thus tells which call it came from.
    return MemoryFigures{calls * 10, calls * 10 + 1};
  });
  // Before the reaction tables, after them, and after the loading. The check of the room uses the
  // other function and is not counted here.
  EXPECT_EQ(calls, 3);
  // The label has 45 characters, so the number with its two blanks starts at index 45.
  EXPECT_EQ(io_.screen().RowText(1).substr(45, 4), " 10 ");
  EXPECT_EQ(io_.screen().RowText(2).substr(45, 4), " 11 ");
  EXPECT_EQ(io_.screen().RowText(3).substr(45, 4), " 20 ");
}

}  // namespace
}  // namespace kompendium
