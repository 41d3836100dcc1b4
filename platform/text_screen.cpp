/*
 * Keeps the grid as one row-major vector and turns printed text into cells. The print calls all
 * end in PutChar or LineFeed, which share the cursor and the pending wrap flag, and ScrollUp runs
 * only from a line feed on the last row. Each change of cells updates the grid, then the
 * generation count, and then calls the matching callback if one is set, so a listener reads the
 * new contents. The reading methods go through At and may be given positions outside the grid.
 */
#include "platform/text_screen.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/unicode_text.h"

namespace kompendium {

TextScreen::TextScreen(int rows) { Reset(rows); }

void TextScreen::Reset(int rows) {
  // A count below 1 becomes 1, so the cursor at 1,1 always has a cell.
  rows_ = std::max(1, rows);
  fg_ = 7;
  bg_ = 0;
  cells_.assign(static_cast<size_t>(rows_) * kCols, Cell{});
  row_ = 1;
  col_ = 1;
  pending_wrap_ = false;
  ++generation_;
  if (on_clear) on_clear();
}

void TextScreen::Clear() {
  cells_.assign(cells_.size(), Cell{' ', MakeAttr(fg_, bg_)});
  row_ = 1;
  col_ = 1;
  pending_wrap_ = false;
  ++generation_;
  if (on_clear) on_clear();
}

void TextScreen::Locate(int row, int col) {
  row_ = std::clamp(row, 1, rows_);
  col_ = std::clamp(col, 1, kCols);
  pending_wrap_ = false;
}

// Unchecked, so callers pass positions inside the grid: row 2, column 1 is index 80.
Cell& TextScreen::CellAt(int row, int col) {
  return cells_[static_cast<size_t>(row - 1) * kCols + (col - 1)];
}

const Cell& TextScreen::At(int row, int col) const {
  // Static, because the method returns a reference that must outlive the call.
  static const Cell kOutside{};
  if (row < 1 || row > rows_ || col < 1 || col > kCols) return kOutside;
  return cells_[static_cast<size_t>(row - 1) * kCols + (col - 1)];
}

void TextScreen::ScrollUp() {
  // Moving forwards is right for this overlap, since the target lies before the source. The cursor
  // stays where it is.
  std::move(cells_.begin() + kCols, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kCols, cells_.end(), Cell{' ', MakeAttr(fg_, bg_)});
  ++generation_;
  if (on_scroll) on_scroll();
}

void TextScreen::LineFeed() {
  col_ = 1;
  pending_wrap_ = false;
  if (row_ == rows_) {
    ScrollUp();
  } else {
    ++row_;
  }
}

void TextScreen::PutChar(char32_t ch) {
  // A wrap left by the 80th character is carried out here, before the write, and may scroll.
  if (pending_wrap_) LineFeed();
  CellAt(row_, col_) = Cell{ch, MakeAttr(fg_, bg_)};
  ++generation_;
  // Called before the cursor advances, so it still stands on the written cell.
  if (on_cell) on_cell(row_, col_);
  if (col_ == kCols) {
    pending_wrap_ = true;
  } else {
    ++col_;
  }
}

void TextScreen::Print(std::string_view text) {
  ForEachCodePoint(text, [this](char32_t ch) { PutChar(ch); });
}

void TextScreen::PrintLine(std::string_view text) {
  Print(text);
  NewLine();
}

void TextScreen::NewLine() { LineFeed(); }

void TextScreen::NextZone() {
  if (pending_wrap_) {
    LineFeed();
    return;
  }
  constexpr int kZone = 14;
  // From column 21: (20 / 14 + 1) * 14 + 1 = 29. From 71 the result is 85, past the last zone, so
  // the line ends.
  int next = ((col_ - 1) / kZone + 1) * kZone + 1;
  if (next > 71) {
    LineFeed();
    return;
  }
  // The blanks up to the zone are printed, as the console did.
  while (col_ < next) PutChar(' ');
}

void TextScreen::Put(int row, int col, const Cell& cell) {
  if (row < 1 || row > rows_ || col < 1 || col > kCols) return;
  CellAt(row, col) = cell;
  ++generation_;
  if (on_cell) on_cell(row, col);
}

void TextScreen::PrintNumber(long value) { Print(NumberForm(value)); }

void TextScreen::SetColor(int fg) { fg_ = fg & 15; }

void TextScreen::SetColor(int fg, int bg) {
  fg_ = fg & 15;
  bg_ = bg & 7;
}

uint8_t TextScreen::CharAt(int row, int col) const {
  const char32_t ch = At(row, col).ch;
  // These code points equal their code page 437 codes and need no lookup.
  if (ch < 0x20 || ch == 0x7F) return static_cast<uint8_t>(ch);
  return UnicodeToCp437(ch).value_or('?');
}

std::string TextScreen::RowText(int row) const {
  std::string out(kCols, ' ');
  for (int c = 1; c <= kCols; ++c)
    out[c - 1] = static_cast<char>(CharAt(row, c));
  return out;
}

std::string TextScreen::RowUtf8(int row) const {
  std::string out;
  out.reserve(kCols);
  for (int c = 1; c <= kCols; ++c) AppendChar(out, At(row, c).ch);
  return out;
}

std::string TextScreen::DumpUtf8() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) {
    std::string line = RowUtf8(r);
    // For a blank row the search gives npos, and npos + 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    if (r < rows_) out += '\n';
  }
  return out;
}

std::string TextScreen::Text(int first_row, int last_row, int first_col,
                             int last_col) const {
  std::string out;
  for (int r = first_row; r <= last_row; ++r) {
    std::string line =
        RowText(r).substr(first_col - 1, last_col - first_col + 1);
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    if (r < last_row) out += '\n';
  }
  return out;
}

std::string TextScreen::DumpForeground() const {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (int r = 1; r <= rows_; ++r) {
    for (int c = 1; c <= kCols; ++c) out += kHex[At(r, c).attr & 15];
    if (r < rows_) out += '\n';
  }
  return out;
}

}  // namespace kompendium
