// The console on a real terminal: keys from the terminal through the key
// decoder, the screen drawn with VT sequences by VtRenderer, the bell as the
// speaker, a monotonic clock.
//
// Constructing it takes the terminal over: raw mode (no echo, no line
// editing, Ctrl-C and Ctrl-Z still signals), the alternate screen, autowrap
// off, bracketed paste on. Restore() gives it back as it was (modes, colours,
// cursor, the normal screen); the destructor calls it, and so does every other
// way out: SIGINT, SIGTERM, SIGHUP and SIGQUIT (restore, then die of the signal
// with its default action, so the exit status says so), SIGTSTP (restore, stop;
// on SIGCONT take the terminal again and repaint), and std::terminate.
//
// The screen stands at the top left of a bigger terminal; the terminal is
// never asked to change its size. A smaller one shows only a notice asking
// for 80x25 with the size it has, keys pressed meanwhile are dropped (ESC
// still ends the program), and the screen comes back whole once the
// terminal is big enough. SIGWINCH repaints.
//
// Graphics modes: with a pixel output set, the framebuffer is shown as one
// image over the 80x25 cells at the top left whenever it or the cells' size
// changed, the cells cleared to black first and the frame fitted into them
// (picture_fit.h); leaving the graphics mode takes the image away and
// repaints the text. Without one, the first 25 rows of the text layer are
// shown as text.
#ifndef KOMPENDIUM_PLATFORM_TERMINAL_CONSOLE_H_
#define KOMPENDIUM_PLATFORM_TERMINAL_CONSOLE_H_

#include <termios.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/pixel_output.h"
#include "platform/vt_renderer.h"

namespace kompendium {

// What the environment says about the terminal that the console itself
// uses, read once at start. (What it says about pixel graphics is read by
// the graphics probe.)
struct TerminalEnv {
  bool silent = false;  // KOMPENDIUM_SILENT is set: no bell
  // From COLORTERM, TERM and the terminal's entry (ColorDepthFor).
  ColorDepth color_depth = ColorDepth::kAnsi16;
  // How far apart the bytes of one key's sequence may come before a lone
  // ESC is taken: ESCDELAY in milliseconds where it is set.
  double escape_delay_s = KeyDecoder::kEscapeDelay_s;

  static TerminalEnv FromEnvironment();
};

struct TerminalSize {
  int cols = 80;
  int rows = 25;
  int x_pixels = 0;  // 0 where the terminal does not tell
  int y_pixels = 0;
};

class TerminalConsole : public Console {
 public:
  static constexpr std::string_view kTooSmallNotice =
      "Powieksz okno terminala do 80x25 znakow";
  // The second line of the notice: "Okno " and the size, as "Okno 80x24".
  static constexpr std::string_view kWindowSizePrefix = "Okno ";

  struct Options {
    int in_fd = 0;   // keys; raw mode is set on it when it is a terminal
    int out_fd = 1;  // the screen
    TerminalEnv env = TerminalEnv::FromEnvironment();
    // Installs the process's signal and terminate handlers. Only one console
    // at a time may have them.
    bool handle_signals = true;
  };

  // Standard input and output, the environment's hints, signals handled.
  TerminalConsole();
  explicit TerminalConsole(Options options);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // Gives the terminal back as it was. Safe to call more than once; nothing
  // is drawn afterwards.
  void Restore();
  // Restores the terminal and prints the lines (code page 437 text, as
  // the screen had them) on the normal screen, so the reason the program
  // ended stays readable in the shell.
  void PrintAfterRestore(const std::vector<std::string>& lines);

  // Shows the graphics modes as images from now on (nullptr: as text again).
  void SetPixelOutput(std::unique_ptr<PixelOutput> output);
  // The cell size the terminal reported, used where the system does not
  // give the window's pixels (0 where it reported none).
  void SetReportedCellSize(CellPixels cell) { reported_cell_ = cell; }

  // Writes `request` and collects the bytes the terminal sends back until
  // complete(reply) says the reply is whole or `timeout_s` has passed; the
  // reply (possibly partial or empty) is returned and never reaches the key
  // decoder. For probing what the terminal can do.
  std::string QueryTerminal(
      std::string_view request, double timeout_s,
      const std::function<bool(std::string_view)>& complete);

  const TerminalEnv& env() const { return env_; }
  // The terminal's size now.
  TerminalSize size() const;

  std::optional<std::string> TakePaste() override;
  double NowSeconds() override;
  void Tone(int tone_hz, double duration_s) override;
  void Refresh() override;
  bool ShowsPixels() const override { return pixel_output_ != nullptr; }

 protected:
  // While the terminal is too small, keys are dropped and ESC ends the
  // program (ProgramEnd, status 0).
  std::string ReadKey() override;
  // Also returns for the end of the lone-ESC delay and for signals. When the
  // input has ended (not a terminal, at its end) and the wait has no limit,
  // the session ends as ESC ends it (ProgramEnd, status 0, no message).
  void WaitForInput(double timeout_s) override;

 private:
  void Enter();
  void ReadInput();
  bool TooSmall() const;
  // Drops the input that came while the notice showed.
  void DropInputWhileTooSmall();
  std::string ImageBytes(const TerminalSize& now);
  void Write(std::string_view bytes) const;
  void UpdateRestoreBytes();
  void CatchUpWithSignals();

  int in_fd_;
  int out_fd_;
  TerminalEnv env_;
  bool handle_signals_;
  bool entered_ = false;
  bool has_termios_ = false;
  termios saved_{};
  termios raw_{};
  bool input_closed_ = false;
  KeyDecoder decoder_;
  VtRenderer renderer_;
  std::unique_ptr<PixelOutput> pixel_output_;
  CellPixels reported_cell_{0, 0};
  bool showing_image_ = false;
  uint64_t shown_fb_generation_ = 0;
  CellPixels shown_cell_{0, 0};
  bool notice_shown_ = false;
  TerminalSize notice_size_{};
  uint64_t signals_seen_ = 0;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_TERMINAL_CONSOLE_H_
