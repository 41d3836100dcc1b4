/*
 * Plays scripted keys into the menu on a headless console and checks which operations run and what
 * the screen shows. Most tests use a table whose operations only append their letter to ran_, so
 * the choice and the order of a pass can be read as one string. The endless loop is left in one of
 * two ways: the script runs out of keys at a wait, or ESC raises ProgramEnd. The last test turns
 * from the recording table to the program's own.
 */
#include "app/main_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_test_support.h"
#include "app/menu_operations.h"
#include "platform/headless_console.h"
#include "platform/key_text.h"
#include "platform/program_end.h"

namespace kompendium {
namespace {

using testing_support::ExpectProgramEnd;
using testing_support::ExpectScriptEnd;

// Letter i belongs to entry i of the table, both in Recording and in the check of MenuOperations,
// so the order here is the order of the tests in a pass.
constexpr char kLetters[] = "CTFLMPRSW";

class MainMenuTest : public ::testing::Test {
 protected:
  // Five characters, short enough to show that the bar leaves the rest of row 22 alone.
  void SetUp() override { s_.NoticeLine = "Notka"; }

  // A table whose operations record their letter, then do `then`.
  MenuTable Recording(std::function<void(char, Session&)> then = nullptr) {
    MenuTable table;
    for (int i = 0; i < 9; ++i) {
      const char letter = kLetters[i];
      // The letter is noted before `then` runs, so an operation that throws is still recorded. The
      // closure holds `this`, so a table must not outlive its fixture.
      table[i] = {letter, letter == 'P', [this, letter, then](Session& s) {
                    ran_ += letter;
                    if (then) then(letter, s);
                  }};
    }
    return table;
  }

  HeadlessConsole io_;
  // Built from io_, and therefore declared after it.
  Session s_{io_};
  std::string ran_;
};

TEST_F(MainMenuTest, BarRowsAndColours) {
  TextScreen& screen = io_.screen();
  // The filling makes cells that the bar does not write visible as x.
  for (int row = 20; row <= 23; ++row) {
    screen.Locate(row, 1);
    screen.Print(std::string(80, 'x'));
  }
  DrawMenuBar(s_);
  EXPECT_EQ(screen.CursorRow(), 20);
  EXPECT_EQ(screen.CursorCol(), 1);
  // Row 22 is only overwritten as far as the notice goes.
  EXPECT_EQ(screen.RowText(22), "Notka" + std::string(75, 'x'));
  EXPECT_EQ(screen.RowText(23), std::string(79, ' ') + "x");
  // Row 24 was not filled, so blanks follow the items up to column 80.
  EXPECT_EQ(screen.RowText(24),
            PadTo("Wyglad bazy  Syntezy S1+?=P  Reakcje:S1+S2=? Produkty ?+?=P "
                  "<ENTER> Think !",
                  80));
  EXPECT_EQ(
      screen.RowText(25),
      PadTo("przeMiany S1+?=? Ciag reakcji: S1+?=S2+?=S3+?=P Fraza Licznosc ",
            80));
  // Foreground per cell: the first letters in 15, the rest in 7.
  std::string fg = screen.DumpForeground();
  std::vector<std::string> rows;
  // Splits the dump at its line breaks. The test is <= so that the text after the last break also
  // becomes a row: without a further break, next is set to the size, and the following start lies
  // one beyond it, which ends the loop.
  for (size_t at = 0, next; at <= fg.size(); at = next + 1) {
    next = fg.find('\n', at);
    if (next == std::string::npos) next = fg.size();
    rows.push_back(fg.substr(at, next - at));
  }
  ASSERT_EQ(rows.size(), 25u);
  const std::string plain(80, '7');
  auto marks = [&](std::vector<int> cols) {
    std::string row = plain;
    // Columns count from 1 and the string from 0; F is colour 15 as a hex digit.
    for (int c : cols) row[c - 1] = 'F';
    return row;
  };
  EXPECT_EQ(rows[21], plain);
  // Each mark follows from the widths of the items before it: 13, 16, 16 and 23 characters put the
  // letters at 1, 14, 30, 46 and 69.
  EXPECT_EQ(rows[23], marks({1, 14, 30, 46, 69}));
  // After the four characters of "prze" come items of 13, 31 and 6 characters: 5, 18, 49, 55.
  EXPECT_EQ(rows[24], marks({5, 18, 49, 55}));
  // Colour 7 is left set, so text printed after the bar is not highlighted.
  EXPECT_EQ(screen.fg(), 7);
}

TEST_F(MainMenuTest, DrawMenuItemKeepsTheBackground) {
  TextScreen& screen = io_.screen();
  // Background 1 differs from the default, so a DrawMenuItem that reset the background would be
  // noticed.
  screen.SetColor(3, 1);
  screen.Locate(5, 1);
  DrawMenuItem(screen, "Abc");
  EXPECT_EQ(screen.AttrAt(5, 1), MakeAttr(15, 1));
  EXPECT_EQ(screen.AttrAt(5, 2), MakeAttr(7, 1));
  EXPECT_EQ(screen.AttrAt(5, 3), MakeAttr(7, 1));
  EXPECT_EQ(screen.CursorCol(), 4);
  EXPECT_EQ(screen.bg(), 1);
}

TEST_F(MainMenuTest, KeysSelectTheirOperation) {
  struct Case {
    std::string key;
    std::string ran;
  };
  const std::vector<Case> cases = {
      {"c", "C"},
      {"C", "C"},
      {"t", "T"},
      {"f", "F"},
      {"l", "L"},
      {"m", "M"},
      {"p", "P"},
      {"P", "P"},
      {kKeyEnter, "P"},
      {"r", "R"},
      {"s", "S"},
      {"w", "W"},
      {"x", ""},
      {"1", ""},
      {ExtendedKey(scan::kUp), ""},
      {ExtendedKey(scan::kF1 + 1), ""},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so the record of the previous key has to go first.
    ran_.clear();
    io_.Type(c.key);
    RunMenuPass(s_, Recording());
    // The last byte is shown as a number, since keys such as Enter have no printable form.
    EXPECT_EQ(ran_, c.ran) << "key " << int(c.key.back());
  }
}

TEST_F(MainMenuTest, LaterTestsSeeTheKeyAnOperationLeft) {
  // C leaves "t", T leaves Enter, P leaves it, S empties it: W never runs.
  auto chain = [](char letter, Session& s) {
    // T is tested right after C, so it sees this key in the same pass. The Enter that T then
    // leaves passes F, L and M and matches P.
    if (letter == 'C') s.MenuKey = "t";
    if (letter == 'T') s.MenuKey = kKeyEnter;
  };
  io_.Type("c");
  RunMenuPass(s_, Recording(chain));
  EXPECT_EQ(ran_, "CTP");
  // The pass does not clear the key at its end; the next wait replaces it.
  EXPECT_EQ(s_.MenuKey, kKeyEnter);

  ran_.clear();
  auto to_w = [](char letter, Session& s) {
    // F is the third test and W the ninth, so W is still to come when the key changes.
    if (letter == 'F') s.MenuKey = "w";  // a key for a later test
    if (letter == 'S') s.MenuKey.clear();
  };
  io_.Type("f");
  RunMenuPass(s_, Recording(to_w));
  EXPECT_EQ(ran_, "FW");

  ran_.clear();
  auto back = [](char letter, Session& s) {
    if (letter == 'S') s.MenuKey = "c";  // an earlier test is not made again
  };
  io_.Type("s");
  // C was tested before S and the table is walked once, so the "c" left by S finds no test.
  RunMenuPass(s_, Recording(back));
  EXPECT_EQ(ran_, "S");
}

TEST_F(MainMenuTest, OperationsNotBuiltSelectNothing) {
  MenuTable table = Recording();
  table[0].run = nullptr;  // C
  io_.Type("c");
  // The key matches entry 0, yet the pass must skip it and go on without throwing.
  RunMenuPass(s_, table);
  EXPECT_EQ(ran_, "");
}

TEST_F(MainMenuTest, AbandonedPassesStartAgainWithoutEnd) {
  // Every pass is abandoned in C; what follows C in the pass never runs, and
  // many passes in a row need no more room than one.
  constexpr int kPasses = 100000;
  int abandons = 0;
  MenuTable table = Recording([&](char letter, Session& s) {
    if (letter == 'C') {
      // If the pass went on after the throw, T would match this key and show up in ran_.
      s.MenuKey = "t";
      ++abandons;
      s.io.screen().Locate(5, 40);
      s.io.screen().PrintLine("Zaden nie wybrany!  ");
      throw OperationAbandoned{};
    }
  });
  // One key for each pass; the wait after the last of them ends the script and with it the loop.
  for (int i = 0; i < kPasses; ++i) io_.Type("c");
  ExpectScriptEnd([&] { MainMenuLoop(s_, table); });
  EXPECT_EQ(abandons, kPasses);
  EXPECT_EQ(ran_, std::string(kPasses, 'C'));
  // The message stays above the bar drawn again below it.
  EXPECT_EQ(io_.screen().RowText(5).substr(39, 18), "Zaden nie wybrany!");
  EXPECT_EQ(io_.screen().RowText(24).substr(0, 11), "Wyglad bazy");
}

TEST_F(MainMenuTest, EscAtTheMenuEndsTheProgram) {
  io_.Type("x");
  io_.Type(kKeyEsc);
  io_.Type("c");
  ProgramEnd end = ExpectProgramEnd([&] { MainMenuLoop(s_, Recording()); });
  EXPECT_EQ(end.exit_status, 0);
  EXPECT_TRUE(end.message_lines.empty());
  EXPECT_EQ(ran_, "");
  // The "c" is left over: x used the first wait, ESC the second, and no third wait came.
  EXPECT_EQ(io_.keys_left(), 1u);
}

TEST_F(MainMenuTest, F1ShowsEveryKeyOnOneScreenUntilAKey) {
  // The key at the help starts nothing; the menu waits again.
  for (const std::string& key : {ExtendedKey(scan::kF1), std::string("p")}) {
    io_.Type(key);
  }
  std::vector<std::string> help;
  // Copies the screen just before each key wait, the one moment at which a screen is complete.
  // TakesKey answers false so that the key still reaches the program.
  struct AtWait : KeyWatcher {
    explicit AtWait(std::vector<std::string>& out) : out_(out) {}
    void BeforeWait(Console& io) override {
      out_.push_back(io.screen().Dump());
    }
    bool TakesKey(Console&, const std::string&) override { return false; }
    std::vector<std::string>& out_;
  } at_wait(help);
  io_.set_watcher(&at_wait);
  // Three waits follow: the menu takes F1, the help takes p, and the menu finds no key left.
  ExpectScriptEnd([&] { MainMenuLoop(s_, Recording()); });
  EXPECT_EQ(ran_, "");
  ASSERT_EQ(help.size(), 3u);  // the menu, the help, the menu again
  const std::string& screen = help[1];
  // One screen from row 1, nothing scrolled away, every key named.
  EXPECT_EQ(screen.substr(0, 18), "KLAWISZE PROGRAMU\n");
  for (const char* key : {"P lub ENTER",
                          "M przemiany",
                          "R reakcje",
                          "S syntezy",
                          "F fraza",
                          "L licznosc",
                          "W wyglad",
                          "C ciag",
                          "T Think",
                          "F1",
                          "ESC",
                          "Ctrl-P",
                          "C: N",
                          "T: dowolny",
                          "strzalki",
                          "PgUp",
                          "Home",
                          "litera",
                          "INSERT",
                          "=  zaznacza",
                          "+  odznacza",
                          "BACKSPACE",
                          "TAB lub Ctrl-F",
                          "F3",
                          "Dowolny klawisz"}) {
    EXPECT_NE(screen.find(key), std::string::npos) << key;
  }
  // The bar does not clear the screen first, so the top of the help stays. For the same reason row
  // 22 shows the bare notice only if the help left the rest of that row empty.
  EXPECT_EQ(help[2].substr(0, 18), "KLAWISZE PROGRAMU\n");  // bar drawn over
  EXPECT_NE(help[2].find("Wyglad bazy"), std::string::npos);
  // Nothing of the help line under the bar's first row shows behind it.
  EXPECT_NE(help[2].find("\nNotka\n"), std::string::npos) << help[2];
}

// Guards the real table against a changed order, a lost Enter or an empty operation, none of which
// the recording table would reveal.
TEST(MenuOperationsTest, EveryTestRunsItsOperationInOrder) {
  MenuTable table = MenuOperations();
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(table[i].letter, kLetters[i]) << i;
    EXPECT_EQ(table[i].also_enter, kLetters[i] == 'P') << i;
    EXPECT_TRUE(table[i].run) << kLetters[i] << " runs nothing";
  }
}

}  // namespace
}  // namespace kompendium
