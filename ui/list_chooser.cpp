#include "ui/list_chooser.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/key_text.h"
#include "platform/name_finder.h"
#include "platform/program_end.h"
#include "platform/unicode_text.h"

namespace kompendium {

namespace {

// Double-line box characters (code page 437 codes 201, 187, 200, 188, 205
// and 186).
constexpr std::string_view kTopLeft = "\u2554";
constexpr std::string_view kTopRight = "\u2557";
constexpr std::string_view kBottomLeft = "\u255A";
constexpr std::string_view kBottomRight = "\u255D";
constexpr std::string_view kHorizontal = "\u2550";
constexpr std::string_view kVertical = "\u2551";

// The character a name or key begins with, upper-cased for the search by
// first letter (Polish and Greek letters as well as a to z); 0 for none.
char32_t SearchChar(std::string_view text) {
  char32_t first = 0;
  ForEachCodePoint(FirstChars(text, 1), [&](char32_t ch) { first = ch; });
  return UpperChar(first);
}

constexpr int kMarkColor = 14;

// The find line, in the window's bottom frame row.
constexpr std::string_view kFindLabel = "Szukaj: ";
constexpr std::string_view kNoMatch = " - nie ma";

// The whole name of a cut cursor entry: right of the frame, below the lines
// that the prompts print there (rows 1 to 6 for the standard window), in
// rows of kFullNameWidth characters.
constexpr int kFullNameGap = 2;       // columns between the frame and the name
constexpr int kFullNameRowsDown = 6;  // rows from the frame's top row
constexpr int kFullNameWidth = 40;
constexpr int kFullNameMinWidth = 10;

// One call of the chooser: the window, the view and the search state.
class Chooser {
 public:
  Chooser(Console& io, std::span<const std::string_view> names, int n, int rows,
          int width, int left, int top, std::vector<int32_t>& marks)
      : io_(io),
        screen_(io.screen()),
        names_(names),
        n_(n),
        rows_(rows),
        width_(width),
        left_(left),
        top_(top),
        marks_(marks) {}

  void Run() {
    DrawFrame();
    const uint8_t attr = screen_.AttrAt(top_, left_);
    fg_ = attr % 16;
    bg_ = attr / 16;
    SaveNameArea();
    Redraw();
    Highlight();
    ShowFullName();
    for (;;) {
      // Pasted text goes into an open find line as typed characters would;
      // anywhere else PollKey drops it.
      if (find_open_) {
        if (std::optional<std::string> paste = io_.TakePaste()) {
          AddFindText(*paste);
          ShowFullName();
          continue;
        }
      }
      const std::string key = io_.PollKey();
      if (key.empty()) {
        io_.AwaitInput(-1);
        continue;
      }
      if (find_open_ && HandleFindKey(key)) {
        ShowFullName();
        continue;
      }
      if (!find_open_ && OpensFind(key)) {
        OpenFind(IsExtendedKey(key, scan::kF3));
        ShowFullName();
        continue;
      }
      if (!HandleKey(key)) {
        RestoreNameArea();
        return;
      }
      ShowFullName();
    }
  }

 private:
  int Cursor() const { return top_row_ + cursor_row_; }
  bool Marked(int k) const { return k >= 1 && k <= n_ && marks_[k] == 1; }
  // The first `width_` characters of entry k (empty below the last name).
  std::string_view Shown(int k) const {
    if (k < 1 || k > n_) return {};
    return FirstChars(names_[k], static_cast<size_t>(width_));
  }
  // The view that shows the last rows of the list with the cursor on entry
  // k. A list shorter than the window stays at the top.
  void ShowNearEnd(int k) {
    top_row_ = std::max(0, n_ - rows_);
    cursor_row_ = std::max(1, k - top_row_);
  }

  void DrawFrame() {
    std::string bar;
    for (int i = 0; i < width_; ++i) bar += kHorizontal;
    const std::string blanks(width_, ' ');
    screen_.Locate(top_, left_);
    screen_.PrintLine(std::string(kTopLeft) + bar + std::string(kTopRight));
    for (int i = 1; i <= rows_; ++i) {
      screen_.Locate(top_ + i, left_);
      screen_.PrintLine(std::string(kVertical) + blanks +
                        std::string(kVertical));
    }
    screen_.Locate(top_ + rows_ + 1, left_);
    screen_.Print(std::string(kBottomLeft) + bar + std::string(kBottomRight));
  }

  void Normal() { screen_.SetColor(fg_, bg_); }
  void PlainColors(int k) {
    screen_.SetColor(Marked(k) ? kMarkColor : fg_, bg_);
  }

  void Redraw() {
    for (int i = 1; i <= rows_; ++i) {
      const int k = top_row_ + i;
      PlainColors(k);
      screen_.Locate(top_ + i, left_ + 1);
      screen_.Print(PadTo(Shown(k), width_));
    }
    Normal();
  }

  // The cursor row without filling, so the bar is only as wide as the name.
  void Highlight() {
    if (n_ < 1) return;
    const int k = Cursor();
    screen_.SetColor(Marked(k) ? kMarkColor : bg_, fg_);
    screen_.Locate(top_ + cursor_row_, left_ + 1);
    screen_.Print(Shown(k));
    Normal();
  }

  void Plain() {
    if (n_ < 1) return;
    const int k = Cursor();
    PlainColors(k);
    screen_.Locate(top_ + cursor_row_, left_ + 1);
    screen_.Print(Shown(k));
    Normal();
  }

  void RedrawAll() {
    Redraw();
    Highlight();
  }

  // Makes the tests on one key in their order; false when the key closes
  // the chooser.
  bool HandleKey(const std::string& key) {
    const bool down = IsExtendedKey(key, scan::kDown);
    const bool up = IsExtendedKey(key, scan::kUp);
    if (down && cursor_row_ == rows_ && top_row_ + rows_ + 1 <= n_) {
      Plain();
      ++top_row_;
      RedrawAll();
    }
    // The cursor moves only over the names when the list is shorter than
    // the window.
    if (down && cursor_row_ < rows_ && Cursor() < n_) {
      Plain();
      ++cursor_row_;
      Highlight();
    }
    if (up && cursor_row_ == 1 && top_row_ >= 1) {
      Plain();
      --top_row_;
      RedrawAll();
    }
    if (up && cursor_row_ > 1) {
      Plain();
      --cursor_row_;
      Highlight();
    }
    if (IsExtendedKey(key, scan::kHome)) {
      cursor_row_ = 1;
      top_row_ = 0;
      RedrawAll();
    }
    if (IsExtendedKey(key, scan::kPageUp)) {
      if (top_row_ < rows_) {
        cursor_row_ = 1;
        top_row_ = 0;
      } else {
        top_row_ -= rows_ - 1;
      }
      RedrawAll();
    }
    if (IsExtendedKey(key, scan::kPageDown)) {
      if (2 * rows_ + top_row_ <= n_) {
        top_row_ += rows_ - 1;
      } else {
        ShowNearEnd(n_);
      }
      RedrawAll();
    }
    if (IsExtendedKey(key, scan::kEnd)) {
      ShowNearEnd(n_);
      RedrawAll();
    }
    if ((key == kKeyEnter || IsExtendedKey(key, scan::kInsert)) && n_ >= 1) {
      int32_t& mark = marks_[Cursor()];
      mark = static_cast<int32_t>((mark + 1) % 2);
      Plain();
      Highlight();
    }
    if (key == kKeyEsc || key == kKeyBackspace) return false;
    if (key == "=" || key == "+") {
      const int32_t value = key == "=" ? 1 : 0;
      for (int k = 1; k <= n_; ++k) marks_[k] = value;
      RedrawAll();
    }
    if (key.empty() || static_cast<unsigned char>(key[0]) <= 31) return true;
    Search(SearchChar(key));
    return true;
  }

  // Jumps to the next entry whose name begins with `u` (upper-cased),
  // continuing after the entry this character found last and wrapping once.
  void Search(char32_t u) {
    if (!last_search_ || *last_search_ != u) search_start_ = 1;
    for (int pass = 0; pass < 2; ++pass) {
      for (int k = search_start_; k <= n_; ++k) {
        const std::string_view name = names_[k];
        if (name.empty() || SearchChar(name) != u) continue;
        search_start_ = k + 1;
        top_row_ = k - 1;
        cursor_row_ = 1;
        if (k - 1 + rows_ > n_) ShowNearEnd(k);
        RedrawAll();
        last_search_ = u;
        return;
      }
      if (search_start_ <= 1) break;
      search_start_ = 1;
    }
    last_search_ = u;
  }

  // Tab and Ctrl-F open the find line with an empty text; F3 opens it with
  // the text of the last find and goes on to the next match.
  static bool OpensFind(const std::string& key) {
    return key == kKeyTab || key == kKeyCtrlF || IsExtendedKey(key, scan::kF3);
  }

  void OpenFind(bool next_match) {
    find_open_ = true;
    if (!next_match) find_keys_.clear();
    if (next_match && !find_keys_.empty()) {
      FindFrom(Cursor() + 1);
    } else {
      no_match_ = false;
      DrawFindLine();
    }
  }

  // The keys of the find line; false for a key that keeps its meaning in
  // the chooser (the cursor and page keys, Insert, and the keys that the
  // chooser ignores).
  bool HandleFindKey(const std::string& key) {
    if (key == kKeyEsc) {
      find_open_ = false;
      DrawBottomFrame();
      return true;
    }
    if (key == kKeyEnter || IsExtendedKey(key, scan::kF3)) {
      if (!find_keys_.empty()) FindFrom(Cursor() + 1);
      return true;
    }
    if (key == kKeyBackspace) {
      if (!find_keys_.empty()) find_keys_.pop_back();
      FindFrom(Cursor());
      return true;
    }
    if (key == kKeyTab || key == kKeyCtrlF) return true;
    if (key.empty() || static_cast<unsigned char>(key[0]) <= 31) return false;
    AddFindChar(key);
    FindFrom(Cursor());
    return true;
  }

  // A key text is one character; kept whole, so Backspace removes one.
  // A combining mark typed after its letter joins it, as in a typed line.
  void AddFindChar(const std::string& key) {
    if (!find_keys_.empty()) {
      const std::string composed = ComposeText(find_keys_.back() + key);
      if (CharCount(composed) == 1) {
        find_keys_.back() = composed;
        return;
      }
    }
    find_keys_.push_back(key);
  }

  // Pasted text, whose characters (line ends already blanks) go in as if
  // typed one by one; the bar moves once, for the whole text.
  void AddFindText(std::string_view text) {
    ForEachCodePoint(text, [&](char32_t ch) {
      std::string key;
      AppendChar(key, ch);
      AddFindChar(key);
    });
    FindFrom(Cursor());
  }

  std::string FindText() const {
    std::string text;
    for (const std::string& k : find_keys_) text += k;
    return text;
  }

  // Moves the cursor to the first entry from `start` on (wrapping) that
  // holds the find text; with no such entry the cursor stays.
  void FindFrom(int start) {
    if (!finder_) finder_.emplace(names_, 1, n_);
    const std::string text = FindText();
    std::optional<int> found;
    if (!text.empty() && n_ >= 1) found = finder_->NextMatch(text, start);
    no_match_ = !text.empty() && !found;
    if (found) MoveCursorTo(*found);
    DrawFindLine();
  }

  // A visible entry only moves the bar; another one comes to the top row,
  // or onto the last page as the jump by first character places it.
  void MoveCursorTo(int k) {
    if (k == Cursor()) return;
    if (k > top_row_ && k <= top_row_ + rows_) {
      Plain();
      cursor_row_ = k - top_row_;
      Highlight();
      return;
    }
    top_row_ = k - 1;
    cursor_row_ = 1;
    if (k - 1 + rows_ > n_) ShowNearEnd(k);
    RedrawAll();
  }

  void DrawFindLine() {
    const size_t room = static_cast<size_t>(width_);
    const std::string text = FindText();
    const std::string_view suffix = no_match_ ? kNoMatch : std::string_view{};
    std::string line(kFindLabel);
    const size_t fixed = CharCount(line) + CharCount(suffix);
    // A text too long for the line shows its end, where the typing is.
    const size_t length = CharCount(text);
    line += fixed < room && length > room - fixed
                ? text.substr(FirstChars(text, length - (room - fixed)).size())
                : text;
    line += suffix;
    screen_.Locate(top_ + rows_ + 1, left_ + 1);
    screen_.Print(PadTo(line, room));
  }

  void DrawBottomFrame() {
    screen_.Locate(top_ + rows_ + 1, left_ + 1);
    for (int i = 0; i < width_; ++i) screen_.Print(kHorizontal);
  }

  // The area of the whole name, empty when the screen has no room for it.
  int NameColumn() const { return left_ + width_ + 1 + kFullNameGap + 1; }
  int NameWidth() const {
    return std::min(kFullNameWidth, TextScreen::kCols - NameColumn());
  }
  int NameFirstRow() const { return top_ + kFullNameRowsDown; }
  int NameLastRow() const { return top_ + rows_; }
  bool HasNameArea() const {
    return NameWidth() >= kFullNameMinWidth && NameFirstRow() <= NameLastRow();
  }

  void SaveNameArea() {
    if (!HasNameArea()) return;
    for (int r = NameFirstRow(); r <= NameLastRow(); ++r) {
      for (int c = NameColumn(); c < NameColumn() + NameWidth(); ++c) {
        saved_area_.push_back(screen_.At(r, c));
      }
    }
  }

  // The name in lines of the area's width in characters, broken after a
  // blank where the line holds one.
  std::vector<std::u32string> NameLines(std::string_view text) const {
    const size_t width = static_cast<size_t>(NameWidth());
    std::u32string name;
    ForEachCodePoint(text, [&](char32_t ch) { name += ch; });
    std::u32string_view rest = name;
    std::vector<std::u32string> lines;
    while (!rest.empty()) {
      size_t take = std::min(width, rest.size());
      if (take < rest.size() && rest[take] != U' ') {
        const size_t blank = rest.substr(0, take).rfind(U' ');
        if (blank != std::u32string_view::npos && blank > 0) take = blank + 1;
      }
      lines.emplace_back(rest.substr(0, take));
      rest.remove_prefix(take);
    }
    return lines;
  }

  // Puts back what the area held before the chooser opened, except in the
  // rows that the name's lines cover, which show them in the normal colours.
  void PaintNameArea(std::string_view name) {
    const uint8_t normal = MakeAttr(fg_, bg_);
    const std::vector<std::u32string> lines = NameLines(name);
    const int width = NameWidth();
    size_t i = 0;
    for (int r = NameFirstRow(); r <= NameLastRow(); ++r) {
      const size_t line = static_cast<size_t>(r - NameFirstRow());
      for (int c = 0; c < width; ++c, ++i) {
        Cell cell = saved_area_[i];
        if (line < lines.size()) {
          const std::u32string& text = lines[line];
          const size_t at = static_cast<size_t>(c);
          cell = Cell{at < text.size() ? text[at] : U' ', normal};
        }
        screen_.Put(r, NameColumn() + c, cell);
      }
    }
  }

  void ShowFullName() {
    if (!HasNameArea()) return;
    const int k = n_ >= 1 ? Cursor() : 0;
    const bool cut =
        k >= 1 && CharCount(names_[k]) > static_cast<size_t>(width_);
    const int shown = cut ? k : 0;
    if (shown == full_name_entry_) return;
    full_name_entry_ = shown;
    PaintNameArea(cut ? names_[k] : std::string_view{});
  }

  void RestoreNameArea() {
    if (!HasNameArea() || full_name_entry_ == 0) return;
    full_name_entry_ = 0;
    PaintNameArea({});
  }

  Console& io_;
  TextScreen& screen_;
  std::span<const std::string_view> names_;
  const int n_;
  const int rows_;
  const int width_;
  const int left_;
  const int top_;
  std::vector<int32_t>& marks_;

  int fg_ = 7;
  int bg_ = 0;
  int top_row_ = 0;     // T: entries above the window
  int cursor_row_ = 1;  // C: window row of the cursor
  std::optional<char32_t> last_search_;
  int search_start_ = 1;

  bool find_open_ = false;
  bool no_match_ = false;
  std::vector<std::string> find_keys_;  // the find text, one key each
  std::optional<NameFinder> finder_;    // made on the first find

  std::vector<Cell> saved_area_;  // the area of the whole name, row by row
  int full_name_entry_ = 0;       // the entry shown there, 0 for none
};

}  // namespace

void ChooseFromList(Console& io, std::span<const std::string_view> names, int n,
                    int rows, int width, int left, int top,
                    std::vector<int32_t>& marks) {
  TextScreen& screen = io.screen();
  if (width + left + 1 > TextScreen::kCols) {
    EndWithMessage(screen, {"Blad szerokosci menu_2"});
  }
  if (rows + top + 1 > 24) EndWithMessage(screen, {"Blad dlugosci menu-2"});
  // The tables must hold every entry offered.
  if (n < 0 || (n > 0 && (static_cast<size_t>(n) >= names.size() ||
                          static_cast<size_t>(n) >= marks.size()))) {
    EndWithMessage(screen, {"Indeks poza zakresem tablicy w menu-2"});
  }
  Chooser(io, names, n, rows, width, left, top, marks).Run();
}

}  // namespace kompendium
