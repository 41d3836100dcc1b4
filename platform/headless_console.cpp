/*
 * Plays a queue of scripted keys and pastes against a fake clock. ReadKey and TakePaste hand out
 * only a front entry that is due; WaitForInput makes it due by stamping its time or moving the
 * clock. Entries keep the order they were queued in, so one not yet due holds back those behind
 * it.
 */
#include "platform/headless_console.h"

#include "platform/unicode_text.h"

namespace kompendium {

void HeadlessConsole::Type(std::string key) {
  script_.push_back({std::move(key), std::nullopt});
}

void HeadlessConsole::TypeAt(double at_s, std::string key) {
  script_.push_back({std::move(key), at_s});
}

void HeadlessConsole::TypeText(std::string_view text) {
  // One key per character, as the key decoder gives typed UTF-8.
  ForEachCodePoint(text, [this](char32_t ch) {
    std::string key;
    AppendChar(key, ch);
    Type(std::move(key));
  });
}

void HeadlessConsole::TypeLine(std::string_view text) {
  TypeText(text);
  Type("\r");
}

void HeadlessConsole::Paste(std::string text) {
  script_.push_back({std::move(text), std::nullopt, true});
}

// Due pastes at the front are thrown away here, so a caller that wants one must call TakePaste
// first.
std::string HeadlessConsole::ReadKey() {
  while (FrontIsDue() && script_.front().paste) script_.pop_front();
  if (!FrontIsDue()) return "";
  std::string key = script_.front().key;
  script_.pop_front();
  return key;
}

std::optional<std::string> HeadlessConsole::TakePaste() {
  if (!FrontIsDue() || !script_.front().paste) return std::nullopt;
  std::string text = script_.front().key;
  script_.pop_front();
  return text;
}

void HeadlessConsole::WaitForInput(double timeout_s) {
  ++waits_;
  if (script_.empty()) {
    if (timeout_s < 0) throw ScriptEnd{};
    now_s_ += timeout_s;
    return;
  }
  Scripted& next = script_.front();
  if (!next.at_s) {
    if (timeout_s < 0) {
      next.at_s = now_s_;  // the user types it now
    } else {
      now_s_ += timeout_s;  // the user is slower than the wait
    }
    return;
  }
  if (*next.at_s <= now_s_) return;
  // With the clock at 1000 and a key at 1005, a wait of 10 stops at 1005 and a wait of 2 at 1002,
  // the key still pending.
  if (timeout_s < 0 || *next.at_s <= now_s_ + timeout_s) {
    now_s_ = *next.at_s;
  } else {
    now_s_ += timeout_s;
  }
}

void HeadlessConsole::Tone(int tone_hz, double duration_s) {
  tones_.push_back({tone_hz, duration_s, now_s_});
}

}  // namespace kompendium
