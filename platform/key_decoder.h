// Turns the bytes a terminal sends for key presses into key texts
// (key_text.h). Pure: it is fed bytes with the time they arrived and asked to
// give up waiting once a time has passed, so it needs no terminal to test.
//
// Understood: the sequences of xterm, VTE-based terminals, kitty, tmux, rxvt
// and the Linux console for the cursor keys, Home, End, Page Up/Down, Insert,
// Delete and F1-F10, in their normal (CSI) and application (SS3) forms and
// with modifiers (Shift, Alt, Ctrl are dropped: the key is the unmodified
// one; rxvt marks them by "$", "^" or "@" in place of "~" and sends its
// Shift and Ctrl arrows as "CSI a" to "CSI d" and "SS3 a" to "SS3 d"); the
// "CSI code u" form of kitty's key protocol and the "CSI 27;m;code~" form of
// xterm's modifyOtherKeys, as tmux may pass them on; the application keypad;
// Alt with a key (ESC and the key), which gives the key.
//
// ESC alone is told from the start of a sequence by time: it becomes the ESC
// key when nothing follows within the escape delay (kEscapeDelay_s unless
// the caller sets another), so over a slow link the bytes of one sequence
// may come that far apart. A sequence that is not known is consumed whole
// and gives no key. DEL and BS give Backspace (code 8), CR and LF give Enter
// (code 13). A typed character beyond ASCII gives its UTF-8 form as the key
// text (so a key text of a character may be two to four bytes long); C1
// controls and bytes that are not UTF-8 give nothing.
//
// Strings: APC, DCS, OSC, SOS and PM (ESC and one of "_", "P", "]", "X",
// "^") are how terminals answer queries, and an answer that comes after
// the query stopped waiting arrives among the keys. Each string is consumed
// up to its terminator (ST, which is ESC and a backslash, or BEL) and gives
// no key; none of its bytes is kept, so a string of any length takes no
// memory. An ESC with any other byte breaks the string off and begins a
// sequence of its own; when no byte comes within the escape delay the
// string ends there and the bytes after it are keys again. So Alt with "_",
// "P", "]", "X" or "^" (as with "[" and "O", which begin sequences too)
// gives its key only when nothing follows within the escape delay.
//
// Bracketed paste: the text between "CSI 200 ~" and "CSI 201 ~" is one paste,
// an input of its own that is never taken as keys. Its characters are given
// as typed characters would be, each line end (CR, LF or CR LF) and tab as a
// blank, other control characters dropped. A paste whose end does not come
// within kPasteSilence_s of its last byte ends there.
#ifndef KOMPENDIUM_PLATFORM_KEY_DECODER_H_
#define KOMPENDIUM_PLATFORM_KEY_DECODER_H_

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace kompendium {

class KeyDecoder {
 public:
  static constexpr double kEscapeDelay_s = 0.1;
  static constexpr double kPasteSilence_s = 0.5;
  // A paste keeps at most this many of its bytes.
  static constexpr size_t kMaxPasteBytes = 65536;

  explicit KeyDecoder(double escape_delay_s = kEscapeDelay_s)
      : escape_delay_s_(escape_delay_s) {}
  double escape_delay_s() const { return escape_delay_s_; }

  // Bytes read from the terminal at `now_s` (seconds on any clock the caller
  // uses consistently). Reads may split sequences anywhere.
  void Feed(std::string_view bytes, double now_s);
  // Ends the wait for the rest of a sequence when its deadline has passed:
  // a lone ESC becomes the ESC key, an unfinished sequence is dropped.
  void Expire(double now_s);
  // When bytes wait for the rest of a sequence: the time at which Expire
  // decides about them. The terminal loop waits no longer than this.
  std::optional<double> deadline_s() const;

  // Whether a key, or any input at all (a key or a paste), waits.
  bool HasKey() const;
  bool HasInput() const { return !events_.empty(); }
  // The oldest decoded key, or the empty text when there is none. Pastes
  // that came before it are dropped.
  std::string TakeKey();
  // The paste, when it is the oldest input waiting.
  std::optional<std::string> TakePaste();

 private:
  // Decodes what it can from the front of pending_. Returns false when the
  // bytes there are the incomplete start of a sequence.
  bool DecodeOne();
  size_t DecodeEscape();
  size_t DecodeCsi();
  size_t DecodeSs3();
  // In a string: drops what came of it; false while its end may still come.
  bool SkipString();
  // In a paste: takes what came of it; false while its end may still come.
  bool DecodePaste();
  void EndPaste();
  void Emit(std::string key);
  void EmitCodePoint(char32_t code_point);

  struct Event {
    bool paste = false;
    std::string text;
  };

  double escape_delay_s_;
  std::string pending_;
  double last_byte_s_ = 0;
  bool in_paste_ = false;
  bool in_string_ = false;
  std::string paste_bytes_;
  std::deque<Event> events_;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_KEY_DECODER_H_
