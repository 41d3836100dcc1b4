// The text screen: a grid of 80 columns of characters (Unicode code points)
// with colour attributes, a cursor and the console's printing rules. Text is
// printed as UTF-8, one cell per character; the code points 1 to 31 and 127
// show the graphics of their code page 437 codes, as the old screen did
// (cp437.h).
//
// Rows and columns count from 1. The grid has 25 rows in the text mode; the
// graphics modes give it 30, 60 or 25 rows (see display.h).
//
// Printing rules:
// - After the 80th character of a row the cursor waits at the row's end
//   ("pending wrap"): the next character goes to column 1 of the next row, and
//   a line end printed at that moment moves down only once.
// - A line end on the last row scrolls the grid up one row. Printing the last
//   character of the last row without a line end does not scroll.
// - NextZone moves to the next 14-column print zone (1, 15, 29, 43, 57, 71).
// - PrintNumber prints the number form: a blank or minus sign, the digits and
//   a trailing blank.
#ifndef KOMPENDIUM_PLATFORM_TEXT_SCREEN_H_
#define KOMPENDIUM_PLATFORM_TEXT_SCREEN_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_format.h"

namespace kompendium {

struct Cell {
  char32_t ch = ' ';
  uint8_t attr =
      0x07;  // foreground 0-15 in the low nibble, background 0-7 above
  bool operator==(const Cell&) const = default;
};

inline uint8_t MakeAttr(int fg, int bg) {
  return static_cast<uint8_t>(((bg & 7) << 4) | (fg & 15));
}

class TextScreen {
 public:
  static constexpr int kCols = 80;

  explicit TextScreen(int rows = 25);

  int rows() const { return rows_; }

  // A new mode: `rows` rows, all blank in colour 7 on 0, colours 7 on 0,
  // cursor at 1,1.
  void Reset(int rows);
  // Fills the grid with blanks in the current colours, cursor at 1,1.
  void Clear();

  void Locate(int row, int col);
  // Prints the UTF-8 text at the cursor, one cell per character; a byte
  // that is not part of valid UTF-8 prints as U+FFFD.
  void Print(std::string_view text);
  // Prints the text and ends the line.
  void PrintLine(std::string_view text = {});
  void NewLine();
  void NextZone();
  void PrintNumber(long value);
  // Writes one cell without moving the cursor or changing the colours, for
  // overlays that put back what they covered.
  void Put(int row, int col, const Cell& cell);

  void SetColor(int fg);
  void SetColor(int fg, int bg);
  int fg() const { return fg_; }
  int bg() const { return bg_; }

  const Cell& At(int row, int col) const;
  uint8_t AttrAt(int row, int col) const { return At(row, col).attr; }
  // The cell's code page 437 code, as RowText gives it.
  uint8_t CharAt(int row, int col) const;
  // The cursor; while a wrap is pending the column is 80.
  int CursorRow() const { return row_; }
  int CursorCol() const { return col_; }
  bool wrap_pending() const { return pending_wrap_; }
  // Whether the cursor is shown: only while the user types a line, so the
  // screens that only wait for a key show none.
  bool cursor_shown() const { return cursor_shown_; }
  void ShowCursor(bool shown) { cursor_shown_ = shown; }

  // The row's 80 cells as code page 437 codes, one byte per cell ("?" for a
  // character that code page 437 lacks), so a column is a byte position.
  std::string RowText(int row) const;
  // The screen as text, for tests and diagnostics: rows `first_row` to
  // `last_row`, columns `first_col` to `last_col` of each, every row with its
  // trailing blanks removed, joined by '\n' (one byte per cell, as RowText).
  std::string Text(int first_row, int last_row, int first_col = 1,
                   int last_col = kCols) const;
  // All rows as Text.
  std::string Dump() const { return Text(1, rows_); }
  // The row's characters in UTF-8, and all rows so, each with its trailing
  // blanks removed, joined by '\n'.
  std::string RowUtf8(int row) const;
  std::string DumpUtf8() const;
  // One character per cell: the attribute as two hex digits would be too
  // wide, so each cell shows its foreground as one hex digit; rows joined by
  // '\n'.
  std::string DumpForeground() const;

  // Called after a cell was written (row, col) and after the grid scrolled.
  // The graphics modes use them to draw the text into the framebuffer.
  std::function<void(int row, int col)> on_cell;
  std::function<void()> on_scroll;
  std::function<void()> on_clear;

  // Counts every change, so a renderer can tell whether anything happened.
  uint64_t generation() const { return generation_; }

 private:
  void PutChar(char32_t ch);
  void LineFeed();
  void ScrollUp();
  Cell& CellAt(int row, int col);

  int rows_ = 25;
  std::vector<Cell> cells_;
  int row_ = 1;
  int col_ = 1;
  bool pending_wrap_ = false;
  bool cursor_shown_ = false;
  int fg_ = 7;
  int bg_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_TEXT_SCREEN_H_
