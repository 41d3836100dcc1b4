/*
 * Collects key presses and pastes into one echoed line, then reads that line as a text or a 16-bit
 * number. ReadTypedLine keeps the string and the screen in step until Enter; the parsers work on
 * the finished string alone and answer nullopt for a line they refuse. InputItem and InputNumber
 * join the two, repeating prompt, reading and parsing until a value comes out.
 */
#include "platform/line_input.h"

#include <algorithm>
#include <cctype>

#include "platform/unicode_text.h"

namespace kompendium {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<std::string> ParseInputItem(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i < line.size() && line[i] == '"') {
    size_t close = line.find('"', i + 1);
    if (close == std::string_view::npos) return std::string(line.substr(i + 1));
    for (size_t j = close + 1; j < line.size(); ++j) {
      if (!IsBlank(line[j])) return std::nullopt;
    }
    return std::string(line.substr(i + 1, close - i - 1));
  }
  std::string_view rest = line.substr(i);
  if (rest.find(',') != std::string_view::npos) return std::nullopt;
  size_t end = rest.size();
  while (end > 0 && IsBlank(rest[end - 1])) --end;
  return std::string(rest.substr(0, end));
}

std::optional<int16_t> ParseInputNumber(std::string_view line) {
  std::optional<std::string> item = ParseInputItem(line);
  if (!item) return std::nullopt;
  const std::string& t = *item;
  if (t.empty()) return 0;
  size_t i = 0;
  bool negative = false;
  if (t[0] == '+' || t[0] == '-') {
    negative = t[0] == '-';
    i = 1;
  }
  // A sign without digits is no number, unlike an empty item, which is 0.
  if (i == t.size()) return std::nullopt;
  long value = 0;
  for (; i < t.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return std::nullopt;
    value = value * 10 + (t[i] - '0');
    // Leaving here keeps long digit runs from overflowing. 32768 itself must get through, because
    // the sign is applied only afterwards: "-32768" fits, "32768" fails the range check below.
    if (value > 32768) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < -32768 || value > 32767) return std::nullopt;
  return static_cast<int16_t>(value);
}

namespace {

// Shows the cursor for the time of a typed line.
class CursorShown {
 public:
  explicit CursorShown(TextScreen& screen)
      : screen_(screen), was_(screen.cursor_shown()) {
    screen_.ShowCursor(true);
  }
  // Runs on every way out, also when an exception leaves ReadTypedLine, and restores the earlier
  // state rather than simply hiding the cursor.
  ~CursorShown() { screen_.ShowCursor(was_); }
  CursorShown(const CursorShown&) = delete;
  CursorShown& operator=(const CursorShown&) = delete;

 private:
  TextScreen& screen_;
  bool was_;
};

// The cell before the cursor, where the last character typed stands.
void StepBack(TextScreen& screen) {
  int row = screen.CursorRow();
  int col = screen.CursorCol();
  if (screen.wrap_pending()) {
    // The last character stands in column 80 of this row.
  } else if (col > 1) {
    // From column 1 the step goes to column 80 of the row above; at row 1, column 1 the cursor
    // stays.
    --col;
  } else if (row > 1) {
    --row;
    col = TextScreen::kCols;
  }
  screen.Locate(row, col);
}

}  // namespace

std::string ReadTypedLine(Console& io) {
  TextScreen& screen = io.screen();
  const CursorShown cursor(screen);
  io.TypedLineBegins();
  std::string line;
  for (;;) {
    if (std::optional<std::string> paste = io.TakePaste()) {
      // Typed keys are not limited, so the line may already exceed 255 characters; the min keeps
      // the unsigned subtraction from wrapping and leaves no room instead.
      const size_t room =
          kLineFieldLength - std::min(kLineFieldLength, CharCount(line));
      const std::string text = ComposeText(FirstChars(*paste, room));
      line = ComposeText(line + text);
      screen.Print(text);
      continue;
    }
    std::string key = io.PollKey();
    if (key.empty()) {
      io.AwaitInput(-1);
      continue;
    }
    if (key[0] == '\0') continue;  // cursor and function keys do nothing
    unsigned char c = static_cast<unsigned char>(key[0]);
    if (key.size() == 1 && c == '\r') {
      io.TypedLineEnds();  // the line as typed, before a line end scrolls
      screen.NewLine();
      return line;
    }
    if (key.size() == 1 && c == '\b') {
      if (line.empty()) continue;
      // Cuts the whole UTF-8 form of the last character, which may be several bytes.
      line.resize(WithoutLastChar(line).size());
      StepBack(screen);
      // Printing the blank moves the cursor, so the place is noted first and restored for the next
      // character.
      const int row = screen.CursorRow();
      const int col = screen.CursorCol();
      screen.Print(" ");
      screen.Locate(row, col);
      continue;
    }
    if (c < 32) continue;  // other control keys, ESC among them
    // A combining mark typed after its letter joins it: the letter's cell
    // shows the composed character.
    const size_t before = CharCount(line);
    line = ComposeText(line + key);
    const size_t after = CharCount(line);
    // No growth means the key merged: "z" and a combining dot count 1 before and 1 after. On an
    // empty line there is no letter to step back to, only the prompt.
    if (after <= before && before > 0) {
      StepBack(screen);
      const std::string_view last =
          std::string_view(line).substr(WithoutLastChar(line).size());
      screen.Print(last);
    } else {
      screen.Print(key);
    }
  }
}

std::string InputItem(Console& io, std::string_view prompt) {
  for (;;) {
    io.screen().Print(prompt);
    std::optional<std::string> item = ParseInputItem(ReadTypedLine(io));
    if (item) return *item;
    io.screen().PrintLine(kRedoFromStart);
  }
}

int16_t InputNumber(Console& io, std::string_view prompt) {
  for (;;) {
    io.screen().Print(prompt);
    std::optional<int16_t> number = ParseInputNumber(ReadTypedLine(io));
    if (number) return *number;
    io.screen().PrintLine(kRedoFromStart);
  }
}

}  // namespace kompendium
