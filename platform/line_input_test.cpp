/*
 * Checks line input at two levels: the parsers directly on strings, and the reading functions on a
 * HeadlessConsole. Keys and pastes are queued first and the reading call then consumes them, so
 * one call runs a whole dialogue. The results are judged by the returned value, by the text left
 * on the screen and by the cursor.
 */
#include "platform/line_input.h"

#include <gtest/gtest.h>

#include "platform/headless_console.h"
#include "platform/unicode_text.h"

namespace kompendium {
namespace {

TEST(LineInputTest, ItemOfALine) {
  struct Case {
    std::string line;
    std::optional<std::string> item;  // nullopt: "Redo from start"
  };
  // An empty item and nullopt are different answers: a blank line is accepted as "", while a stray
  // comma has the line typed again.
  const std::vector<Case> cases = {
      {"kwas octowy", "kwas octowy"},
      {"  \t kwas  ", "kwas"},
      {"", ""},
      {"   ", ""},
      {"\"  a, b  \"", "  a, b  "},
      {"  \"cytat\"  \t", "cytat"},
      {"\"bez konca, dalej", "bez konca, dalej"},
      {"\"\"", ""},
      {"a,b", std::nullopt},
      {"abc,", std::nullopt},
      {",", std::nullopt},
      {"\"a\" b", std::nullopt},
      {"\"a\",b", std::nullopt},
      {"ab\"c\"", "ab\"c\""},  // a quote inside an unquoted text is kept
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseInputItem(c.line), c.item) << "[" << c.line << "]";
  }
}

TEST(LineInputTest, NumberOfALine) {
  struct Case {
    std::string line;
    std::optional<int16_t> number;
  };
  // The limits are tested on both sides, as the positive and negative ends differ by one. Quotes
  // are removed before the number is read, so "5" in quotes counts.
  const std::vector<Case> cases = {
      {"3", 3},
      {"  -12 ", -12},
      {"+7", 7},
      {"", 0},
      {"32767", 32767},
      {"-32768", -32768},
      {"\"5\"", 5},
      {"32768", std::nullopt},
      {"-32769", std::nullopt},
      {"99999999999", std::nullopt},
      {"12x", std::nullopt},
      {"-", std::nullopt},
      {"1,2", std::nullopt},
      {"x", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseInputNumber(c.line), c.number) << "[" << c.line << "]";
  }
}

TEST(LineInputTest, RedoFromStartAsksAgainOnTheNextLine) {
  HeadlessConsole io;
  // The prompt starts on row 3, which is why the expected text begins with two empty rows.
  io.screen().Locate(3, 1);
  io.TypeLine("woda, lod");
  io.TypeLine("\"x\" y");
  io.TypeLine("\"woda, lod\"");
  EXPECT_EQ(InputItem(io, "? "), "woda, lod");
  EXPECT_EQ(io.screen().Text(1, 9),
            "\n"
            "\n"
            "? woda, lod\n"
            "Redo from start\n"
            "? \"x\" y\n"
            "Redo from start\n"
            "? \"woda, lod\"\n"
            "\n");
  // Three typed lines and two messages fill rows 3 to 7, and the last Enter moves to row 8.
  EXPECT_EQ(io.screen().CursorRow(), 8);
  EXPECT_EQ(io.screen().CursorCol(), 1);
}

TEST(LineInputTest, NumberIsAskedForUntilItFits) {
  HeadlessConsole io;
  io.TypeLine("dwa");
  // All digits, but above 32767, so it is refused just like the word before it.
  io.TypeLine("40000");
  io.TypeLine(" 2 ");
  EXPECT_EQ(InputNumber(io, "Podaj numer:"), 2);
  EXPECT_EQ(io.screen().Text(1, 5),
            "Podaj numer:dwa\n"
            "Redo from start\n"
            "Podaj numer:40000\n"
            "Redo from start\n"
            "Podaj numer: 2");
}

TEST(LineInputTest, EchoAndBackspace) {
  HeadlessConsole io;
  io.TypeText("abX");
  io.Type("\b");
  io.Type("\x1b");                 // ignored
  io.Type(std::string("\0H", 2));  // cursor keys do nothing
  // The line is "ab" by now; "c" is added, two Backspaces leave "a", and "bc" completes "abc".
  io.TypeText("c\b\bbc");
  io.Type("\r");
  EXPECT_EQ(InputItem(io, "? "), "abc");
  // The blanks after "abc" show that the erased "X" is gone from the screen too.
  EXPECT_EQ(io.screen().RowText(1).substr(0, 8), "? abc   ");
}

TEST(LineInputTest, LettersBeyondAsciiAreOneCharacterEach) {
  HeadlessConsole io;
  io.TypeText("żółćγ");
  io.Type("\b");           // γ goes whole
  io.TypeText("z\u0307");  // z and a combining dot: one character
  // One Backspace takes the letter and its dot together, as they were composed into one character.
  io.Type("\b");
  io.TypeText("e\u0328");  // e with ogonek, typed in two keys
  io.Type("\r");
  EXPECT_EQ(InputItem(io, "? "), "żółćę");
  // Counted in bytes: 2 for "? ", 10 for five two-byte letters and 2 for the blanks.
  EXPECT_EQ(io.screen().RowUtf8(1).substr(0, 14), "? żółćę  ");
  EXPECT_EQ(io.screen().CursorCol(), 1);
}

TEST(LineInputTest, BackspaceAcrossTheRowEnd) {
  HeadlessConsole io;
  // The prompt takes column 78. The first Backspace clears "z" on row 2, the second goes from
  // column 1 there back to column 80 of row 1 and clears "y", where "Q" then lands.
  io.screen().Locate(1, 78);
  io.TypeText("xyz");  // "xy" end row 1 at columns 79 and 80, "z" on row 2
  io.Type("\b");
  io.Type("\b");
  io.TypeLine("Q");
  EXPECT_EQ(InputItem(io, "?"), "xQ");
  // Offset 76 is column 77, the blank before the prompt.
  EXPECT_EQ(io.screen().RowText(1).substr(76), " ?xQ");
  EXPECT_EQ(io.screen().RowText(2).substr(0, 2), "  ");
  EXPECT_EQ(io.screen().CursorRow(), 2);
}

TEST(LineInputTest, PasteIsTypedIntoTheLineAsFarAsTheFieldGoes) {
  HeadlessConsole io;
  io.TypeText("a");
  io.Paste("P R ");  // "P\nR\n" as the terminal gives it
  io.TypeText("x");
  io.Type("\r");
  EXPECT_EQ(InputItem(io, "Podaj fraze :"), "aP R x")
      << "the line ends of a paste never end the line";
  EXPECT_EQ(io.screen().Text(1, 1), "Podaj fraze :aP R x");

  HeadlessConsole full;
  full.TypeText("abc");
  // After "abc" there is room for 252 of the 300 letters, and "more" finds none. Backspace then
  // leaves 251, which is 255 - 3 - 1.
  full.Paste(std::string(300, 'z'));
  full.Paste("more");
  full.Type("\b");
  full.Type("\r");
  EXPECT_EQ(ReadTypedLine(full),
            "abc" + std::string(kLineFieldLength - 3 - 1, 'z'));

  // The field counts characters: two-byte letters fill it as far as
  // one-byte ones.
  HeadlessConsole polish;
  std::string letters;
  for (int i = 0; i < 300; ++i) letters += "ż";
  polish.Paste(letters);
  polish.Type("\r");
  const std::string line = ReadTypedLine(polish);
  EXPECT_EQ(CharCount(line), kLineFieldLength);
  // Each letter takes two bytes, so the full field holds 510.
  EXPECT_EQ(line.size(), 2 * kLineFieldLength);
}

TEST(LineInputTest, CursorShownOnlyWhileTyping) {
  HeadlessConsole io;
  bool shown_while_typing = false;
  io.screen().on_cell = [&](int, int) {
    // Each call overwrites the flag, so the prompt's cells, printed before the cursor is shown, do
    // not decide the result; a later cell does.
    shown_while_typing = io.screen().cursor_shown();
  };
  io.TypeLine("x");
  EXPECT_FALSE(io.screen().cursor_shown());
  InputItem(io, "? ");
  EXPECT_TRUE(shown_while_typing);
  EXPECT_FALSE(io.screen().cursor_shown());
}

TEST(LineInputTest, ScriptRunningOutEndsTheSession) {
  HeadlessConsole io;
  io.TypeText("niedokonczone");
  // With no Enter queued, the read ends by the exception and the half-typed line is not returned.
  EXPECT_THROW(InputItem(io, "? "), ScriptEnd);
}

}  // namespace
}  // namespace kompendium
