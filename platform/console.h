// The seam between the program and the machine it runs on: keyboard, clock,
// speaker and the presentation of the display. Abstract so it can be mocked
// out for tests (headless_console.h) and run for real (terminal_console.h).
#ifndef KOMPENDIUM_PLATFORM_CONSOLE_H_
#define KOMPENDIUM_PLATFORM_CONSOLE_H_

#include <optional>
#include <string>

#include "platform/display.h"

namespace kompendium {

class Console;

// Sees every wait for input and every key read before the program does, so
// that a service of the whole session (the screen transcript) needs no call
// in the code that reads keys.
class KeyWatcher {
 public:
  virtual ~KeyWatcher() = default;
  // Before each wait for input, with the display as the program left it.
  virtual void BeforeWait(Console& io) = 0;
  // Each key read; true when the watcher keeps the key for itself, which
  // the program then never sees.
  virtual bool TakesKey(Console& io, const std::string& key) = 0;
  // A typed line (line_input.h) begins, before its first key, or has been
  // ended with Enter, before the program acts on it. The waits between are
  // the waits for one line, one per typed key. A line left by an exception
  // gives no end; the next line's beginning starts afresh.
  virtual void TypedLineBegins(Console& io) { (void)io; }
  virtual void TypedLineEnds(Console& io) { (void)io; }
};

class Console {
 public:
  virtual ~Console() = default;

  Display& display() { return display_; }
  TextScreen& screen() { return display_.text; }

  // One key text (key_text.h), or the empty text when no key is waiting.
  // Never blocks.
  std::string PollKey();
  // Text pasted into the terminal, when a paste is the oldest input waiting:
  // its characters as typed ones would be, line ends as blanks. Only text
  // prompts and the chooser's find line take pastes; PollKey drops a paste
  // that came before the next key, so a paste never acts as keys.
  virtual std::optional<std::string> TakePaste() { return std::nullopt; }
  // Shows the display, then blocks until a key may be waiting or `timeout_s`
  // seconds have passed; a negative time-out waits without limit. May return
  // early; callers poll again.
  void AwaitInput(double timeout_s);
  // At most one watcher; nullptr removes it. It must outlive its use.
  void set_watcher(KeyWatcher* watcher) { watcher_ = watcher; }
  // Called by the typed line input at its beginning and at its Enter, for
  // the watcher.
  void TypedLineBegins() {
    if (watcher_) watcher_->TypedLineBegins(*this);
  }
  void TypedLineEnds() {
    if (watcher_) watcher_->TypedLineEnds(*this);
  }
  // Seconds on a monotonic clock.
  virtual double NowSeconds() = 0;
  // A tone; silent where there is no speaker.
  virtual void Tone(int tone_hz, double duration_s) = 0;
  // Brings what the user sees up to date with the display.
  virtual void Refresh() = 0;
  // True when the graphics modes are shown as pixels; otherwise the program
  // shows their content as text.
  virtual bool ShowsPixels() const = 0;

 protected:
  // PollKey and AwaitInput of the machine, without the watcher.
  virtual std::string ReadKey() = 0;
  virtual void WaitForInput(double timeout_s) = 0;

  Display display_;

 private:
  KeyWatcher* watcher_ = nullptr;
};

inline std::string Console::PollKey() {
  std::string key = ReadKey();
  if (!key.empty() && watcher_ && watcher_->TakesKey(*this, key)) return {};
  return key;
}

inline void Console::AwaitInput(double timeout_s) {
  if (watcher_) watcher_->BeforeWait(*this);
  WaitForInput(timeout_s);
}

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_CONSOLE_H_
