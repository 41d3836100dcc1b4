/*
 * Appends the screens the user sees to a text file while logging is on. BeforeWait and the two
 * typed-line calls go through Write, which skips a screen whose text equals the last one written.
 * A failed append switches logging off and keeps the cause until the next BeforeWait shows it over
 * the bottom rows. TakesKey puts those rows back on the next key, before the program can print
 * again.
 */
#include "ui/screen_transcript.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/key_text.h"
#include "platform/unicode_text.h"

namespace kompendium {

namespace {

constexpr int kMessageRows = 2;
constexpr int kMessageColor = 15;

std::string FormatTime(const std::tm& time, const char* format) {
  char text[64];
  // strftime returns 0 when the text does not fit and leaves the buffer unspecified, so building
  // from n gives an empty string then.
  const size_t n = std::strftime(text, sizeof text, format, &time);
  return std::string(text, n);
}

// "=== 2026-12-25 06:12:36 ====...": the time of the screen that follows,
// filled to the screen's width.
std::string Separator(const std::tm& time) {
  std::string line = "=== " + FormatTime(time, "%Y-%m-%d %H:%M:%S") + " ";
  line.resize(std::max<size_t>(line.size(), TextScreen::kCols), '=');
  return line + "\n";
}

}  // namespace

std::string DefaultTranscriptName(const std::tm& time) {
  return "kompendium-" + FormatTime(time, "%Y%m%d-%H%M%S") + ".txt";
}

std::string ScreenText(const TextScreen& screen) {
  std::string out;
  for (int row = 1; row <= screen.rows(); ++row) {
    std::string line = ShownText(screen.RowUtf8(row));
    // For a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  return out;
}

void ScreenTranscript::BeforeWait(Console& io) {
  // Waits between the keys of a typed line are not logged; its beginning and end are.
  if (!in_typed_line_) Write(io);
  // Comes after Write, so the message does not get into the screen just logged.
  if (failure_) {
    ShowFailure(io.screen(), *failure_);
    failure_.reset();
  }
}

void ScreenTranscript::TypedLineBegins(Console& io) {
  in_typed_line_ = true;
  Write(io);
}

void ScreenTranscript::TypedLineEnds(Console& io) {
  in_typed_line_ = false;
  Write(io);
}

void ScreenTranscript::Write(Console& io) {
  if (!on_) return;
  std::string text = ScreenText(io.screen());
  // Compared without the separator, whose time would make equal screens differ.
  if (text == last_written_) return;
  if (std::optional<std::string> cause =
          files_.Append(file_, Separator(clock_.LocalNow()) + text)) {
    on_ = false;
    failure_ = std::move(cause);
    return;
  }
  // Reached only after a successful append, so a screen that failed is tried again once logging is
  // back on.
  last_written_ = std::move(text);
}

bool ScreenTranscript::TakesKey(Console& io, const std::string& key) {
  PutBackCoveredRows(io.screen());
  if (key != kKeyCtrlP) return false;
  on_ = !on_;
  return true;
}

void ScreenTranscript::ShowFailure(TextScreen& screen,
                                   const std::string& cause) {
  // A message still showing must go first, or its own text would be saved as the covered content.
  PutBackCoveredRows(screen);
  // With 25 rows this is 25 - 2 + 1 = 24.
  const int first = std::max(1, screen.rows() - kMessageRows + 1);
  const std::string lines[kMessageRows] = {
      "Zapis ekranu wylaczony: blad zapisu do pliku *" + file_.string() + "*",
      cause + ".",
  };
  covered_first_row_ = first;
  covered_.clear();
  const uint8_t attr = MakeAttr(kMessageColor, 0);
  for (int row = first; row <= screen.rows(); ++row) {
    for (int col = 1; col <= TextScreen::kCols; ++col) {
      covered_.push_back(screen.At(row, col));
    }
    // The line's characters as Print decodes UTF-8, one cell each, but put
    // without moving the cursor or changing the colours, which the program
    // keeps for what it prints next. The text is composed, so a letter
    // given with combining marks takes the one cell it shows in.
    std::u32string chars;
    ForEachCodePoint(ComposeText(lines[row - first]),
                     [&](char32_t ch) { chars += ch; });
    // Pads or cuts to the row's width, which keeps the index below in range.
    chars.resize(TextScreen::kCols, U' ');
    for (int col = 1; col <= TextScreen::kCols; ++col) {
      screen.Put(row, col, Cell{chars[static_cast<size_t>(col - 1)], attr});
    }
  }
}

void ScreenTranscript::PutBackCoveredRows(TextScreen& screen) {
  // Rows count from 1, so 0 means that nothing is covered.
  if (covered_first_row_ == 0) return;
  size_t i = 0;
  for (int row = covered_first_row_;
       row <= screen.rows() && i < covered_.size(); ++row) {
    for (int col = 1; col <= TextScreen::kCols; ++col) {
      screen.Put(row, col, covered_[i++]);
    }
  }
  covered_first_row_ = 0;
  covered_.clear();
}

}  // namespace kompendium
