/*
 * Drives ChooseFromList with scripted keys on a headless console and checks the marks, the screen
 * and the rows written. The keys are queued before the call, since it returns only after reading
 * the key that closes it; Choose does this and adds the final ESC. The window stays on the screen
 * after the return, so most tests read their result there through RowsText, RowsColors and View.
 * What shows only while the chooser runs, such as the find line, is recorded by a KeyWatcher at
 * each wait for a key.
 */
#include "ui/list_chooser.h"

#include <gtest/gtest.h>

#include <set>

#include "kb/name_table.h"
#include "platform/headless_console.h"
#include "platform/key_text.h"
#include "platform/program_end.h"
#include "platform/unicode_text.h"
#include "ui/chooser_test_support.h"

namespace kompendium {
namespace {

using testing_support::Framed;

// The order rows, width, left, top matters because tests fill it by position. The corner belongs
// to the frame, so names start one row and one column further in: {4, 8, 3, 5} has its frame on
// rows 5 to 10 and columns 3 to 12, with names in rows 6 to 9 and columns 4 to 11.
struct Window {
  int rows;
  int width;
  int left;
  int top;
};

const std::string kDown = ExtendedKey(scan::kDown);
const std::string kUp = ExtendedKey(scan::kUp);
const std::string kHome = ExtendedKey(scan::kHome);
const std::string kPageUp = ExtendedKey(scan::kPageUp);
const std::string kPageDown = ExtendedKey(scan::kPageDown);
const std::string kEnd = ExtendedKey(scan::kEnd);
const std::string kInsert = ExtendedKey(scan::kInsert);

// A name table of `names` as entries 1, 2, ... (entry 0 stays empty).
NameTable Table(const std::vector<std::string>& names) {
  NameTable table;
  // One more than the number of names, because the chooser counts entries from 1; an empty list
  // still has entry 0.
  table.assign(names.size() + 1);
  for (size_t k = 0; k < names.size(); ++k) table[k + 1] = names[k];
  return table;
}

// "E01", "E02", ...: the number shows which entry a window row holds.
NameTable Numbered(int n) {
  std::vector<std::string> names;
  for (int k = 1; k <= n; ++k) {
    // The zero keeps the number two digits wide, which View relies on when it reads it back; this
    // holds up to n = 99.
    names.push_back((k < 10 ? "E0" : "E") + std::to_string(k));
  }
  return Table(names);
}

// Keeps the console and the marks alive after the chooser returns, so a test can look at both.
// Marks left empty are sized by Choose; marks filled beforehand are passed on as they are.
struct ChooserRun {
  HeadlessConsole io;
  std::vector<int32_t> marks;
};

// Types the keys and then ESC into a chooser over names[1..n].
void Choose(ChooserRun& r, const NameTable& names, int n, Window w,
            const std::vector<std::string>& keys) {
  // One mark per table entry, with entry 0 included, so that marks[k] belongs to names[k].
  if (r.marks.empty()) r.marks.assign(names.size(), 0);
  for (const std::string& k : keys) r.io.Type(k);
  // On an open find line ESC closes just the line, so a test that opens the line has to type its
  // own ESC before this one closes the chooser.
  r.io.Type(kKeyEsc);
  ChooseFromList(r.io, names.views(), n, w.rows, w.width, w.left, w.top,
                 r.marks);
  // Keys left over would mean that the chooser closed before the script was finished.
  EXPECT_EQ(r.io.keys_left(), 0u);
}

// The text inside the frame, each window row ended by '\n'.
std::string RowsText(const TextScreen& s, Window w) {
  // The text from the screen has no line end after its last row; adding one lets expected strings
  // end every row alike.
  return s.Text(w.top + 1, w.top + w.rows, w.left + 1, w.left + w.width) + "\n";
}

// The colours inside the frame: '.' normal, 'Y' marked, 'H' the bar, 'M' the
// bar on a marked entry, '?' anything else; trailing '.' cut.
std::string RowsColors(const TextScreen& s, Window w, int fg = 7, int bg = 0) {
  std::string out;
  for (int i = 1; i <= w.rows; ++i) {
    std::string row;
    for (int c = w.left + 1; c <= w.left + w.width; ++c) {
      const uint8_t a = s.AttrAt(w.top + i, c);
      // The bar is the normal colours swapped, and a mark replaces the foreground with 14. With
      // the default 7 on 0, a marked cell is 14 on 0, the bar 0 on 7, and the bar on a marked
      // entry 14 on 7.
      row += a == MakeAttr(fg, bg)   ? '.'
             : a == MakeAttr(14, bg) ? 'Y'
             : a == MakeAttr(bg, fg) ? 'H'
             : a == MakeAttr(14, fg) ? 'M'
                                     : '?';
    }
    // "HH......" becomes "HH". For a row of dots alone the search gives npos, and npos + 1 wraps
    // to 0, so the whole row is erased.
    row.erase(row.find_last_not_of('.') + 1);
    out += row + "\n";
  }
  return out;
}

// T and C as the screen shows them, for numbered names: T from the entry on
// the top row, C from the row of the bar (0 when there is none).
std::pair<int, int> View(const TextScreen& s, Window w) {
  // The row string counts from 0 and screen columns from 1, so the name starts at index w.left and
  // w.left + 1 skips its 'E'. The top row must hold a numbered name, because stoi throws on
  // blanks.
  const int top_entry = std::stoi(s.RowText(w.top + 1).substr(w.left + 1, 2));
  int bar_row = 0;
  for (int i = 1; i <= w.rows; ++i) {
    // The first column is enough, since the bar starts with the name. Only the bar on an unmarked
    // entry is recognised, so View suits scripts that set no marks.
    if (s.AttrAt(w.top + i, w.left + 1) == MakeAttr(0, 7)) bar_row = i;
  }
  // T is the number of entries scrolled off above the window: "E04" on the top row gives T = 3.
  // The bar then stands on entry T + C.
  return {top_entry - 1, bar_row};
}

TEST(ListChooserTest, DrawsFrameNamesMarksAndBarInTheColoursOfTheCall) {
  const Window w{4, 8, 3, 5};
  ChooserRun r;
  // The chooser is given no colours; it has to take those current on the screen, here 3 on 1, for
  // the frame and the names.
  r.io.screen().SetColor(3, 1);
  const auto names = Table({"Ab", "a very long name", "C", "Dd", "Ee", "Ff"});
  r.marks.assign(names.size(), 0);
  r.marks[3] = 1;  // set by the caller before the call
  r.marks[5] = 1;  // below the window
  Choose(r, names, 6, w, {});
  const TextScreen& s = r.io.screen();

  const std::string bar(8, '\xCD');
  // Index 2 is column 3, the left edge of the frame, and 10 is the width of 8 plus the two
  // corners.
  EXPECT_EQ(s.RowText(5).substr(2, 10), "\xC9" + bar + "\xBB");
  for (int row = 6; row <= 9; ++row) {
    EXPECT_EQ(s.CharAt(row, 3), 0xBA) << row;
    EXPECT_EQ(s.CharAt(row, 12), 0xBA) << row;
  }
  EXPECT_EQ(s.RowText(10).substr(2, 10), "\xC8" + bar + "\xBC");
  // The rows just above and below the frame, 4 and 11, must stay blank.
  EXPECT_EQ(s.CharAt(4, 3), ' ');
  EXPECT_EQ(s.CharAt(11, 3), ' ');
  EXPECT_EQ(s.AttrAt(5, 3), MakeAttr(3, 1));

  EXPECT_EQ(RowsText(s, w), "Ab\na very l\nC\nDd\n");
  // The bar covers only the two characters of "Ab"; entry 3 is yellow.
  EXPECT_EQ(RowsColors(s, w, 3, 1), "HH\n\nYYYYYYYY\n\n");
  // Marks are kept as the caller set them.
  EXPECT_EQ(r.marks, (std::vector<int32_t>{0, 0, 0, 1, 0, 1, 0}));

  // Backspace closes the chooser as ESC does (an unanswered wait would end
  // the scripted session instead).
  HeadlessConsole io;
  io.Type(kKeyBackspace);
  ChooseFromList(io, names.views(), 6, w.rows, w.width, w.left, w.top, r.marks);
}

TEST(ListChooserTest, CursorAndPageKeys) {
  // The fields t and c are the pair that View should return once the keys are handled.
  struct Case {
    const char* what;
    int n;
    int rows;
    std::vector<std::string> keys;
    int t;
    int c;
  };
  // In a window of 21 rows, 20 presses bring the bar to the last row and 3 more scroll, so 23 give
  // T = 3, C = 21.
  const std::vector<std::string> down23(23, kDown);
  std::vector<std::string> to_t3 = down23;
  to_t3.push_back(kPageUp);
  // A page is one row less than the window. With 12 names in 5 rows, Page Down takes T from 0 to 4
  // and keeps C = 2. With 8 names T can be at most 3, so the bar goes to the last name instead, at
  // T = 3, C = 5. Page Up from T = 40 in 21 rows gives T = 20 and keeps C = 3, but from T = 4 in 5
  // rows it goes to the first name, C = 1, and does not keep C = 2.
  const std::vector<Case> cases = {
      {"down moves the cursor", 8, 5, {kDown, kDown}, 0, 3},
      {"down on the last row scrolls",
       8,
       5,
       {kDown, kDown, kDown, kDown, kDown},
       1,
       5},
      {"down at the end changes nothing", 8, 5,
       std::vector<std::string>(12, kDown), 3, 5},
      {"up on the first row scrolls",
       8,
       5,
       {kEnd, kUp, kUp, kUp, kUp, kUp},
       2,
       1},
      {"up at the start changes nothing", 8, 5, {kUp, kUp}, 0, 1},
      {"home", 8, 5, {kEnd, kHome}, 0, 1},
      {"end", 8, 5, {kEnd}, 3, 5},
      {"page down, room for a page", 12, 5, {kDown, kPageDown}, 4, 2},
      {"page down near the end", 8, 5, {kDown, kPageDown}, 3, 5},
      {"page up near the top", 12, 5, {kPageDown, kDown, kPageUp}, 0, 1},
      {"page up from T = 3, L = 21", 40, 21, to_t3, 0, 1},
      {"page up from T = 40, L = 21",
       80,
       21,
       {kPageDown, kPageDown, kDown, kDown, kPageUp},
       20,
       3},
      {"page down from T = 0, N = 30, L = 21", 30, 21, {kPageDown}, 9, 21},
      {"N = L: down never scrolls", 21, 21, std::vector<std::string>(25, kDown),
       0, 21},
      {"N = L: page down", 21, 21, {kPageDown}, 0, 21},
      {"N = L: end", 21, 21, {kEnd}, 0, 21},
      {"ignored keys",
       8,
       5,
       {kDown, ExtendedKey(scan::kLeft), ExtendedKey(scan::kF1),
        ExtendedKey(scan::kDelete), ExtendedKey(scan::kF1 + 1), "\x01"},
       0,
       2},
      // A list shorter than the window: the cursor stays on the names.
      {"N < L: down stops at the last name", 3, 21,
       std::vector<std::string>(6, kDown), 0, 3},
      {"N < L: page down", 3, 21, {kPageDown}, 0, 3},
      {"N < L: end, then up", 3, 21, {kEnd, kUp}, 0, 2},
      {"N < L: page up", 3, 21, {kEnd, kPageUp}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting at row 2, the tallest window here, 21 rows, puts the bottom frame on row 24.
    const Window w{c.rows, 35, 1, 2};
    ChooserRun r;
    Choose(r, Numbered(c.n), c.n, w, c.keys);
    EXPECT_EQ(View(r.io.screen(), w), std::make_pair(c.t, c.c));
  }
}

TEST(ListChooserTest, ShortListKeepsTheWindowAndBlankRows) {
  const Window w{21, 35, 1, 2};
  ChooserRun r;
  // End and Enter mark "Kwas" on row 3. Then "w" finds "Woda" despite the capital, and the redraw
  // this causes fills the marked row over all 35 columns.
  Choose(r, Table({"Woda", "Etanol", "Kwas"}), 3, w, {kEnd, kKeyEnter, "w"});
  const TextScreen& s = r.io.screen();
  // The 18 empty rows are the 21 of the window less the 3 names.
  EXPECT_EQ(RowsText(s, w), "Woda\nEtanol\nKwas\n" + std::string(18, '\n'));
  // The redraw fills the marked row in colour 14 to the window's width.
  EXPECT_EQ(RowsColors(s, w),
            "HHHH\n\n" + std::string(35, 'Y') + std::string(19, '\n'));
  EXPECT_EQ(s.CharAt(24, 1), 0xC8);
  EXPECT_EQ(r.marks, (std::vector<int32_t>{0, 0, 0, 1}));
}

TEST(ListChooserTest, EmptyListShowsAnEmptyWindowAndMarksNothing) {
  const Window w{21, 35, 1, 2};
  ChooserRun r;
  // Longer than the one-entry table needs, so that Enter, Insert or "=" setting a mark on an entry
  // that does not exist would show in the comparison.
  r.marks.assign(4, 0);
  Choose(r, Table({}), 0, w,
         {kDown, kEnd, kPageDown, kKeyEnter, kInsert, "=", "a"});
  const TextScreen& s = r.io.screen();
  EXPECT_EQ(RowsText(s, w), std::string(21, '\n'));
  EXPECT_EQ(RowsColors(s, w), std::string(21, '\n'));
  EXPECT_EQ(r.marks, (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST(ListChooserTest, SearchByFirstCharacter) {
  // Entries: 1 Alfa, 2 beta, 3 Bor, 4 cyna, 5 Bar, 6 Dwa, 7 ester, 8 Zyn.
  const auto names =
      Table({"Alfa", "beta", "Bor", "cyna", "Bar", "Dwa", "ester", "Zyn"});
  const Window w{4, 10, 1, 2};
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    std::string text;  // the window rows
    std::string bar;   // their colours
  };
  // With 8 names in 4 rows the last page starts at entry 5. The first "b" finds entry 2, which
  // becomes the top row; the third finds entry 5, and the fourth wraps to 2. "Z" finds entry 8,
  // which cannot be on top, so the bar goes to row 4 of the last page.
  const std::vector<Case> cases = {
      {"a found entry becomes the top row",
       {"b"},
       "beta\nBor\ncyna\nBar\n",
       "HHHH\n\n\n\n"},
      {"only the last name answers: the last page",
       {"Z"},
       "Bar\nDwa\nester\nZyn\n",
       "\n\n\nHHH\n"},
      {"the same character goes on, near the end",
       {"b", "B", "b"},
       "Bar\nDwa\nester\nZyn\n",
       "HHH\n\n\n\n"},
      {"and wraps to the first match",
       {"b", "b", "b", "b"},
       "beta\nBor\ncyna\nBar\n",
       "HHHH\n\n\n\n"},
      {"it goes on after the last find, not the cursor",
       {"b", kDown, kDown, kDown, "b"},
       "Bor\ncyna\nBar\nDwa\n",
       "HHH\n\n\n\n"},
      {"another character starts again from entry 1",
       {"b", "b", "c", "b"},
       "beta\nBor\ncyna\nBar\n",
       "HHHH\n\n\n\n"},
      {"no name begins with it: nothing changes",
       {kDown, "q"},
       "Alfa\nbeta\nBor\ncyna\n",
       "\nHHHH\n\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChooserRun r;
    Choose(r, names, 8, w, c.keys);
    EXPECT_EQ(RowsText(r.io.screen(), w), c.text);
    EXPECT_EQ(RowsColors(r.io.screen(), w), c.bar);
  }
}

TEST(ListChooserTest, SearchUpperCasesPolishAndGreekLetters) {
  // 7 is "Alfa" with a Greek capital alpha.
  const auto names =
      Table({"Alfa", "Żelazo", "żółć", "Ωmega", "Łój", "αβ", "Αlfa", "zyn"});
  const Window w{4, 10, 1, 2};
  struct Case {
    std::vector<std::string> keys;
    std::string found;  // the name under the bar
  };
  // Case folds but accents count here: "z" passes over "Żelazo" and "żółć" and finds "zyn", the
  // last entry. The second "α" goes from "αβ" to the name with the Greek capital, since Latin
  // "Alfa" does not answer to a Greek letter.
  const std::vector<Case> cases = {
      {{"ż"}, "Żelazo"}, {{"ż", "Ż"}, "żółć"}, {{"ł"}, "Łój"},
      {{"ω"}, "Ωmega"},  {{"α", "α"}, "Αlfa"}, {{"z"}, "zyn"},
  };
  for (const Case& c : cases) {
    ChooserRun r;
    Choose(r, names, 8, w, c.keys);
    std::string found;
    for (int row = w.top + 1; row <= w.top + w.rows; ++row) {
      if (r.io.screen().AttrAt(row, w.left + 1) == MakeAttr(0, 7)) {
        found = r.io.screen().RowUtf8(row);
      }
    }
    // The frame character takes 3 bytes in UTF-8, so adding 3 leads to the first byte of the name.
    // The length is in bytes as well, which suits names with accented letters.
    EXPECT_EQ(found.substr(found.find("\u2551") + 3, c.found.size()), c.found)
        << c.keys.back();
  }
}

// All three names fit, so the found entry does not become the top row; the bar goes to row 3 and
// "Alfa" stays on row 1.
TEST(ListChooserTest, SearchInAShortListMovesOnlyTheCursor) {
  const Window w{21, 35, 1, 2};
  ChooserRun r;
  Choose(r, Table({"Alfa", "Beta", "Gamma"}), 3, w, {"g"});
  EXPECT_EQ(RowsColors(r.io.screen(), w),
            "\n\nHHHHH\n" + std::string(18, '\n'));
}

// Records, at every wait for a key, the name under the bar and the find line
// (the text inside the bottom frame row, or "" while the frame is whole).
class FindWatcher : public KeyWatcher {
 public:
  explicit FindWatcher(Window w) : w_(w) {}
  // Adds one string per wait, so a script gives one more than its keys: the state before the first
  // key, then the state after each one. The ESC that Choose adds ends the run, and no wait follows
  // it.
  void BeforeWait(Console& io) override {
    const TextScreen& s = io.screen();
    // The characters of the window's columns on a row, in UTF-8.
    const auto inside = [&](int row) {
      // Built cell by cell because a character may take several bytes, so columns cannot be cut
      // out of a UTF-8 string by index.
      std::string text;
      for (int c = w_.left + 1; c <= w_.left + w_.width; ++c) {
        AppendChar(text, s.At(row, c).ch);
      }
      return text;
    };
    std::string bar;
    for (int i = 1; i <= w_.rows; ++i) {
      const uint8_t a = s.AttrAt(w_.top + i, w_.left + 1);
      // Both bar colours are accepted, so the name is also found when its entry is marked.
      if (a == MakeAttr(0, 7) || a == MakeAttr(14, 7)) {
        bar = inside(w_.top + i);
        bar.erase(bar.find_last_not_of(' ') + 1);
      }
    }
    // The find line is drawn over the bottom side of the frame, on the row just below the last
    // name row.
    std::string line = inside(w_.top + w_.rows + 1);
    std::string frame;
    // The frame character is several bytes in UTF-8, so it is appended once per column; the string
    // constructor that repeats a single char would not do.
    for (int i = 0; i < w_.width; ++i) frame += "═";
    if (line == frame) line.clear();
    // The cut also drops the blank after an empty prompt, which is why the expected text is
    // "Szukaj:" without a space at its end.
    line.erase(line.find_last_not_of(' ') + 1);
    seen.push_back(bar + " | " + line);
  }
  // Answering false leaves the key to the chooser, so watching does not change what the script
  // does.
  bool TakesKey(Console&, const std::string&) override { return false; }
  std::vector<std::string> seen;

 private:
  Window w_;
};

TEST(ListChooserTest, FindLineMovesTheBarToTheNextNameHoldingTheText) {
  const auto names =
      Table({"benzen", "Kwas SALICYLOWY", "fenol", "etanol", "metanol",
             "żółcień", "ZOLC", "aldehyd salicylowy", "Żółć", "propanol"});
  const Window w{5, 35, 1, 2};
  const std::string kF3 = ExtendedKey(scan::kF3);
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    std::vector<std::string> seen;  // before each key, and after the last
  };
  // Unlike the jump by first character, the line ignores accents and looks anywhere in the name:
  // "Ż" keeps the bar on "benzen" because of its z, and "Żó" also finds "ZOLC". Typing starts the
  // search at the bar itself, so "no" and then "nol" both stay on "fenol", while Enter and F3
  // start at the name after it and go on to "etanol".
  const std::vector<Case> cases = {
      {"typed letters move at once; Enter and F3 go on, wrapping",
       {kKeyTab, "s", "A", "l", kKeyEnter, kF3, kKeyEsc},
       {"benzen | ", "benzen | Szukaj:", "Kwas SALICYLOWY | Szukaj: s",
        "Kwas SALICYLOWY | Szukaj: sA", "Kwas SALICYLOWY | Szukaj: sAl",
        "aldehyd salicylowy | Szukaj: sAl", "Kwas SALICYLOWY | Szukaj: sAl",
        "Kwas SALICYLOWY | "}},
      {"Polish letters and capitals fold; no match keeps the bar",
       {"\x06", "Ż", "ó", "x", kKeyBackspace, kKeyEnter, kKeyEnter, kKeyEnter,
        kKeyEsc},
       {"benzen | ", "benzen | Szukaj:", "benzen | Szukaj: Ż",
        "żółcień | Szukaj: Żó", "żółcień | Szukaj: Żóx - nie ma",
        "żółcień | Szukaj: Żó", "ZOLC | Szukaj: Żó", "Żółć | Szukaj: Żó",
        "żółcień | Szukaj: Żó", "żółcień | "}},
      {"F3 opens the line again with the last text and goes on",
       {kKeyTab, "n", "o", "l", kKeyEsc, kF3, kKeyEsc, kKeyTab, kKeyEsc},
       {"benzen | ", "benzen | Szukaj:", "benzen | Szukaj: n",
        "fenol | Szukaj: no", "fenol | Szukaj: nol", "fenol | ",
        "etanol | Szukaj: nol", "etanol | ", "etanol | Szukaj:", "etanol | "}},
      {"a combining mark typed after its letter joins it: one letter, "
       "which Backspace takes back whole",
       {kKeyTab, "Z", "o", "\u0301", kKeyBackspace, kKeyEsc},
       {"benzen | ", "benzen | Szukaj:", "benzen | Szukaj: Z",
        "\u017C\u00F3\u0142cie\u0144 | Szukaj: Zo",
        "\u017C\u00F3\u0142cie\u0144 | Szukaj: Z\u00F3",
        "\u017C\u00F3\u0142cie\u0144 | Szukaj: Z",
        "\u017C\u00F3\u0142cie\u0144 | "}},
      {"the cursor keys keep working on the line; the text goes on from "
       "the bar",
       {kKeyTab, "n", "o", "l", kDown, kDown, kKeyEnter, kKeyEsc},
       {"benzen | ", "benzen | Szukaj:", "benzen | Szukaj: n",
        "fenol | Szukaj: no", "fenol | Szukaj: nol", "etanol | Szukaj: nol",
        "metanol | Szukaj: nol", "propanol | Szukaj: nol", "propanol | "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChooserRun r;
    FindWatcher watcher(w);
    // Set before Choose, so that the first wait is recorded too.
    r.io.set_watcher(&watcher);
    Choose(r, names, 10, w, c.keys);
    EXPECT_EQ(watcher.seen, c.seen);
  }
}

TEST(ListChooserTest, PasteGoesIntoTheOpenFindLineAndIsDroppedElsewhere) {
  const auto names =
      Table({"benzen", "Kwas SALICYLOWY", "fenol", "etanol", "metanol",
             "żółcień", "ZOLC", "aldehyd salicylowy", "Żółć", "propanol"});
  const Window w{5, 35, 1, 2};
  // One input in the script. Typed and pasted text have to keep their order among each other,
  // which the plain key list of Choose cannot express.
  struct Step {
    bool paste;
    std::string text;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> seen;  // before each step, and after the last
  };
  // A paste counts as one step however long it is: "sal" adds one recorded state, not three. In
  // the second case the pasted "o", combining mark and "ł" become two letters, so one Backspace
  // leaves "Zó"; the pasted " sal" then matches no name and the bar stays.
  const std::vector<Case> cases = {
      {"closed, the line drops a paste; open, it takes the text and typing "
       "goes on after it",
       {{true, "fenol"},
        {false, kKeyTab},
        {true, "sal"},
        {false, "i"},
        {true, "cy"},
        {false, kKeyBackspace},
        {false, kKeyEsc}},
       {"benzen | ", "benzen | ",
        "benzen | Szukaj:", "Kwas SALICYLOWY | Szukaj: sal",
        "Kwas SALICYLOWY | Szukaj: sali", "Kwas SALICYLOWY | Szukaj: salicy",
        "Kwas SALICYLOWY | Szukaj: salic", "Kwas SALICYLOWY | "}},
      {"pasted characters are keys of the line: a combining mark joins the "
       "letter before it, Backspace takes back one letter",
       {{false, kKeyTab},
        {false, "Z"},
        {true, "o\u0301\u0142"},
        {false, kKeyBackspace},
        {true, " sal"},
        {false, kKeyEsc}},
       {"benzen | ", "benzen | Szukaj:", "benzen | Szukaj: Z",
        "\u017C\u00F3\u0142cie\u0144 | Szukaj: Z\u00F3\u0142",
        "\u017C\u00F3\u0142cie\u0144 | Szukaj: Z\u00F3",
        "\u017C\u00F3\u0142cie\u0144 | Szukaj: Z\u00F3 sal - nie ma",
        "\u017C\u00F3\u0142cie\u0144 | "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChooserRun r;
    FindWatcher watcher(w);
    r.io.set_watcher(&watcher);
    for (const Step& step : c.steps) {
      if (step.paste) {
        r.io.Paste(step.text);
      } else {
        r.io.Type(step.text);
      }
    }
    // The steps are queued already, so Choose gets no keys of its own and just adds the closing
    // ESC.
    Choose(r, names, 10, w, {});
    EXPECT_EQ(watcher.seen, c.seen);
  }
}

TEST(ListChooserTest, EscOnTheFindLineLeavesMarkingAndClosingAsTheyWere) {
  const auto names = Table({"Alfa", "Beta", "Gamma", "Delta", "Eta", "Teta"});
  const Window w{4, 10, 1, 2};
  ChooserRun r;
  // "=" and "+" typed on the line are text; Insert still marks there.
  Choose(r, names, 6, w,
         {kKeyTab, "=", kKeyEsc, kKeyTab, "t", "a", kInsert, kKeyEnter, kKeyEsc,
          kKeyEnter, kDown, kKeyEnter});
  // The typed "=" marks nothing. "ta" finds Beta, entry 2, and Insert marks it. Enter on the line
  // only goes on to Delta, entry 4. Once ESC has closed the line, Enter marks again: entry 4, and
  // after Down entry 5.
  EXPECT_EQ(r.marks, (std::vector<int32_t>{0, 0, 1, 0, 1, 1, 0}));
  EXPECT_EQ(Framed(r.io.screen().Dump()), Framed(R"(
+==========+
|Beta      |
|Gamma     |
|Delta     |
|Eta       |
+==========+)" + std::string(18, '\n')));
}

TEST(ListChooserTest, WholeNameOfACutEntryShowsRightOfTheFrameUntilClosed) {
  const auto names = Table(
      {"benzen",
       "kwas 2,3-dibromo-3-fenylopropionowy z dodatkiem bardzo dlugiej nazwy",
       "fenol"});
  const Window w{8, 35, 1, 2};
  ChooserRun r;
  TextScreen& screen = r.io.screen();
  // Text put on the screen beforehand, right of the frame, whose last column is 37. The whole name
  // covers rows 8 and 9, so the check sees both that these come back and that rows 7, 10 and 11
  // are not touched.
  for (int row = 7; row <= 11; ++row) {
    screen.Locate(row, 40);
    screen.Print("stary tekst " + std::to_string(row));
  }
  // Keeps a picture of the whole screen at each wait, because the full name is gone again by the
  // time the chooser returns.
  struct Screens : KeyWatcher {
    void BeforeWait(Console& io) override {
      seen.push_back(Framed(io.screen().Dump()));
    }
    bool TakesKey(Console&, const std::string&) override { return false; }
    std::vector<std::string> seen;
  } watcher;
  r.io.set_watcher(&watcher);
  Choose(r, names, 3, w, {kDown, kDown});
  // Three waits: before the first Down, after it on the cut name, and after the second Down on a
  // name that fits. ASSERT stops the test here, since the lines below index into the list.
  ASSERT_EQ(watcher.seen.size(), 3u);
  const std::string frame_top = "\n+===================================+\n";
  const std::string frame_bottom = "+===================================+";
  EXPECT_EQ(watcher.seen[1], frame_top +
                                 R"(|benzen                             |
|kwas 2,3-dibromo-3-fenylopropionowy|
|fenol                              |
|                                   |
|                                   |  stary tekst 7
|                                   |  kwas 2,3-dibromo-3-fenylopropionowy z
|                                   |  dodatkiem bardzo dlugiej nazwy
|                                   |  stary tekst 10
)" + frame_bottom + "  stary tekst 11" +
                                 std::string(14, '\n'));
  // On a name that fits, and after closing, the area holds what it held.
  const std::string whole = frame_top + R"(|benzen                             |
|kwas 2,3-dibromo-3-fenylopropionowy|
|fenol                              |
|                                   |
|                                   |  stary tekst 7
|                                   |  stary tekst 8
|                                   |  stary tekst 9
|                                   |  stary tekst 10
)" + frame_bottom + "  stary tekst 11" +
                            std::string(14, '\n');
  EXPECT_EQ(watcher.seen[0], whole);
  EXPECT_EQ(watcher.seen[2], whole);
  EXPECT_EQ(Framed(screen.Dump()), whole);
  // Closing on the cut name puts the area back too.
  ChooserRun closing;
  // Starts from the screen the first run left, with the old text back in place, so the same
  // expected picture serves again.
  closing.io.screen() = screen;
  Choose(closing, names, 3, w, {kDown});
  EXPECT_EQ(Framed(closing.io.screen().Dump()), whole);
}

TEST(ListChooserTest, MarkingKeys) {
  const auto names = Table({"Alfa", "Beta", "Gamma", "+jon", "Delta", "Eta"});
  const Window w{4, 10, 1, 2};
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    std::vector<int32_t> marks;
    std::string colors;
  };
  // A key that only moves or marks colours just the characters of the name, "YYYY" for Beta, while
  // a redraw fills the row to the width of 10. On the bar's row the fill follows the bar, as in
  // "MMMMYYYYYY". In the last case "+jon" is entry 4 of 6; a window of 4 rows can scroll by 2 at
  // most, so the bar ends on row 2.
  const std::vector<Case> cases = {
      {"enter marks and the colour follows",
       {kKeyEnter},
       {0, 1, 0, 0, 0, 0, 0},
       "MMMM\n\n\n\n"},
      {"enter twice unmarks",
       {kKeyEnter, kKeyEnter},
       {0, 0, 0, 0, 0, 0, 0},
       "HHHH\n\n\n\n"},
      {"insert marks like enter, marks stay when the cursor leaves",
       {kDown, kInsert, kDown},
       {0, 0, 1, 0, 0, 0, 0},
       "\nYYYY\nHHHHH\n\n"},
      {"a redraw fills a marked row in colour 14",
       {kDown, kInsert, kHome},
       {0, 0, 1, 0, 0, 0, 0},
       "HHHH\nYYYYYYYYYY\n\n\n"},
      {"= marks every entry, also those outside the window",
       {kDown, "="},
       {0, 1, 1, 1, 1, 1, 1},
       "YYYYYYYYYY\nMMMMYYYYYY\nYYYYYYYYYY\nYYYYYYYYYY\n"},
      // "+" clears every mark, then is searched for like any character.
      {"+ clears every mark and finds +jon",
       {"=", "+"},
       {0, 0, 0, 0, 0, 0, 0},
       "\nHHHH\n\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChooserRun r;
    Choose(r, names, 6, w, c.keys);
    EXPECT_EQ(r.marks, c.marks);
    EXPECT_EQ(RowsColors(r.io.screen(), w), c.colors);
  }
}

// Records the screen rows written before the first key and after each key.
class RecordingConsole : public HeadlessConsole {
 public:
  RecordingConsole() {
    // The first set has to exist before anything is drawn, because the callback writes into the
    // last one.
    written.emplace_back();
    // The callback holds the address of this object, so the console must stay where it was built.
    screen().on_cell = [this](int row, int) { written.back().insert(row); };
  }
  std::string ReadKey() override {
    std::string key = HeadlessConsole::ReadKey();
    // A new set starts as soon as a key is read, so the rows written while handling that key are
    // counted for it and not for the one before. An empty result is no key and starts no set.
    if (!key.empty()) written.emplace_back();
    return key;
  }
  std::vector<std::set<int>> written;
};

TEST(ListChooserTest, CursorMovesInsideTheWindowRewriteOnlyTwoRows) {
  // Window rows 3 to 7, frame rows 2 and 8.
  const Window w{5, 10, 1, 2};
  RecordingConsole io;
  const auto names = Numbered(8);
  std::vector<int32_t> marks(names.size(), 0);
  // The script ends with its own ESC, because this test calls ChooseFromList directly to pass the
  // recording console.
  for (const std::string& key :
       {kDown, kUp, kDown, kDown, kDown, kDown, kDown, kKeyEnter,
        ExtendedKey(scan::kLeft), kKeyEsc}) {
    io.Type(key);
  }
  ChooseFromList(io, names.views(), 8, w.rows, w.width, w.left, w.top, marks);
  using Rows = std::set<int>;
  // Eleven sets for ten keys, the first being the full drawing with its frame. A move rewrites the
  // row the bar leaves and the row it enters. The fifth Down in a row from the top half of the
  // script scrolls and rewrites the five name rows but not the frame, Enter rewrites the bar's
  // row, and Left and ESC write nothing.
  EXPECT_EQ(io.written, (std::vector<Rows>{{2, 3, 4, 5, 6, 7, 8},
                                           {3, 4},
                                           {3, 4},
                                           {3, 4},
                                           {4, 5},
                                           {5, 6},
                                           {6, 7},
                                           {3, 4, 5, 6, 7},  // scrolls
                                           {7},
                                           {},
                                           {}}));
}

TEST(ListChooserTest, BadGeometryEndsTheProgramBeforeDrawing) {
  struct Case {
    Window w;
    int n;
    size_t marks;
    const char* message;
  };
  // Each case breaks one limit. Width 79 at column 1 puts the right side at column 81 of 80; 21
  // rows from row 3 put the bottom on row 25, past the last allowed row 24; and 30 marks have no
  // place for entry 30, as entry 0 takes one.
  const std::vector<Case> cases = {
      {{21, 79, 1, 2}, 30, 31, "Blad szerokosci menu_2"},
      {{21, 35, 1, 3}, 30, 31, "Blad dlugosci menu-2"},
      {{21, 35, 1, 2}, 30, 30, "Indeks poza zakresem tablicy w menu-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    HeadlessConsole io;
    std::vector<int32_t> marks(c.marks, 0);
    // The message is expected at the cursor, hence the 6 line ends and 4 blanks before it in the
    // dump. The comparison covers the whole screen, so a frame drawn before the check would fail
    // it.
    io.screen().Locate(7, 5);
    try {
      // The temporary table lives until the call is over, so the views into it stay valid while
      // the chooser runs.
      ChooseFromList(io, Numbered(30).views(), c.n, c.w.rows, c.w.width,
                     c.w.left, c.w.top, marks);
      // Reached only if the call comes back without throwing ProgramEnd.
      ADD_FAILURE() << "returned";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.exit_status, 1);
    }
    EXPECT_EQ(io.screen().Dump(), std::string(6, '\n') + "    " + c.message +
                                      std::string(18, '\n'));
  }
  // The widest and tallest frames that fit pass.
  HeadlessConsole io;
  std::vector<int32_t> marks(31, 0);
  io.Type(kKeyEsc);
  // The right side falls on column 1 + 78 + 1 = 80 and the bottom on row 1 + 22 + 1 = 24, exactly
  // at both limits.
  ChooseFromList(io, Numbered(30).views(), 30, 22, 78, 1, 1, marks);
  EXPECT_EQ(io.screen().CharAt(1, 80), 0xBB);
  EXPECT_EQ(io.screen().CharAt(24, 1), 0xC8);
}

}  // namespace
}  // namespace kompendium
