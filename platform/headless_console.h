// A console for tests: keys come from a script, the clock is fake and moves
// only when a wait would block, tones are recorded, and nothing is shown.
//
// A scripted key without a time is typed when the program next waits without
// a time limit (a key wait or a typed line): it is never seen by polls or by
// timed waits before that. A key with a time is typed at that moment of the
// fake clock; polls see it once the clock has reached it, and a wait moves the
// clock forward to it. When the script is used up and the program waits
// without a limit, the console throws ScriptEnd: an end of its own, never
// taken for ProgramEnd, so a test tells a script that ran out of keys from
// ESC or a fatal message.
#ifndef KOMPENDIUM_PLATFORM_HEADLESS_CONSOLE_H_
#define KOMPENDIUM_PLATFORM_HEADLESS_CONSOLE_H_

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace kompendium {

// Thrown by HeadlessConsole when the program waits for a key that the script
// does not hold.
struct ScriptEnd {};

class HeadlessConsole : public Console {
 public:
  struct ToneRecord {
    int tone_hz;
    double duration_s;
    double at_s;
  };

  // Queues one key text (key_text.h).
  void Type(std::string key);
  // Queues a key typed at `at_s` on the fake clock.
  void TypeAt(double at_s, std::string key);
  // Queues every character of `text` (UTF-8) as a key of its own.
  void TypeText(std::string_view text);
  // Queues the text and Enter.
  void TypeLine(std::string_view text);
  // Queues a paste of `text` (as TakePaste gives it), pasted when the
  // program next waits without a time limit.
  void Paste(std::string text);

  size_t keys_left() const { return script_.size(); }
  const std::vector<ToneRecord>& tones() const { return tones_; }
  int waits() const { return waits_; }
  bool shows_pixels = false;

  std::optional<std::string> TakePaste() override;
  double NowSeconds() override { return now_s_; }
  void Tone(int tone_hz, double duration_s) override;
  void Refresh() override {}
  bool ShowsPixels() const override { return shows_pixels; }

  void AdvanceClock(double seconds) { now_s_ += seconds; }

 protected:
  std::string ReadKey() override;
  void WaitForInput(double timeout_s) override;

 private:
  struct Scripted {
    std::string key;
    std::optional<double> at_s;  // unset until typed
    bool paste = false;
  };
  bool FrontIsDue() const {
    return !script_.empty() && script_.front().at_s &&
           *script_.front().at_s <= now_s_;
  }
  std::deque<Scripted> script_;
  std::vector<ToneRecord> tones_;
  double now_s_ = 1000.0;
  int waits_ = 0;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_HEADLESS_CONSOLE_H_
