// For tests: a terminal emulator that the terminal back end's bytes are fed
// to, and read back cell by cell.
#ifndef KOMPENDIUM_PLATFORM_TEST_VTERM_H_
#define KOMPENDIUM_PLATFORM_TEST_VTERM_H_

#include <vterm.h>

#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace kompendium {

// Feed runs bytes through libvterm, and the accessors read the resulting screen back. Rows and
// columns passed in or returned count from 1, while libvterm counts from 0.
class TestTerminal {
 public:
  struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
  };

  TestTerminal(int rows, int cols) : vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = &TestTerminal::OnProp;
    // libvterm keeps the addresses of callbacks_ and of this object, so neither may move while vt_
    // lives; the deleted copy operations see to that.
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    // Without this libvterm has no second buffer and ignores a switch to the alternate screen, so
    // alt_screen() would stay false.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  // Frees the screen too, which belongs to vt_.
  ~TestTerminal() { vterm_free(vt_); }
  TestTerminal(const TestTerminal&) = delete;
  TestTerminal& operator=(const TestTerminal&) = delete;

  void Feed(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
  }

  VTermScreenCell CellAt(int row, int col) const {  // from 1
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
    return cell;
  }
  // Only the cell's first code point is returned, so combining marks are left out; an empty cell
  // holds 0 and reads as a space.
  char32_t CharAt(int row, int col) const {
    const char32_t ch = CellAt(row, col).chars[0];
    return ch == 0 ? U' ' : ch;
  }
  // The cell's text in UTF-8.
  std::string Utf8At(int row, int col) const {
    std::string out;
    AppendUtf8(out, CharAt(row, col));
    return out;
  }
  std::string RowUtf8(int row, int cols) const {
    std::string out;
    for (int c = 1; c <= cols; ++c) out += Utf8At(row, c);
    return out;
  }
  VTermColor Fg(int row, int col) const { return CellAt(row, col).fg; }
  VTermColor Bg(int row, int col) const { return CellAt(row, col).bg; }
  Rgb FgRgb(int row, int col) const { return ToRgb(Fg(row, col)); }
  Rgb BgRgb(int row, int col) const { return ToRgb(Bg(row, col)); }

  int CursorRow() const { return Cursor().row + 1; }
  int CursorCol() const { return Cursor().col + 1; }
  bool cursor_visible() const { return cursor_visible_; }
  bool alt_screen() const { return alt_screen_; }

 private:
  // Static because libvterm calls it through a plain C function pointer; `user` is the object
  // given at registration.
  static int OnProp(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<TestTerminal*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = val->boolean;
    if (prop == VTERM_PROP_ALTSCREEN) self->alt_screen_ = val->boolean;
    return 1;
  }
  VTermPos Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }
  // Taken by value because the conversion rewrites its argument: an indexed or default colour
  // becomes its RGB value.
  Rgb ToRgb(VTermColor c) const {
    vterm_screen_convert_color_to_rgb(screen_, &c);
    return {c.rgb.red, c.rgb.green, c.rgb.blue};
  }

  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
  bool alt_screen_ = false;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_TEST_VTERM_H_
