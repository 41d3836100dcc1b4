// The echo of the screen to a transcript file, which keeps what the screen
// showed for a report: at every wait for a key, the screen's text goes to
// the end of the file when it differs from the text written last, after a
// line with the time. A typed line counts as one wait for the line, not one
// per key: its screen is written when it begins (the prompt) and when Enter
// ends it (the line as typed), so a report holds no screen per letter.
// Ctrl-P turns the echo on and off anywhere in the program; the key is
// taken for that and reaches nothing else.
//
// The file is only ever appended to. When a write fails, the echo turns
// off and the cause shows on the two bottom rows until the next key, which
// puts those rows back and then goes to the program as usual.
#ifndef KOMPENDIUM_UI_SCREEN_TRANSCRIPT_H_
#define KOMPENDIUM_UI_SCREEN_TRANSCRIPT_H_

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/file_appender.h"
#include "platform/text_screen.h"
#include "platform/wall_clock.h"

namespace kompendium {

// kompendium-YYYYMMDD-HHMMSS.txt for the given time.
std::string DefaultTranscriptName(const std::tm& time);
// Every row of the screen in UTF-8 with its trailing blanks removed, each
// followed by a line end.
std::string ScreenText(const TextScreen& screen);

class ScreenTranscript : public KeyWatcher {
 public:
  ScreenTranscript(FileAppender& files, WallClock& clock,
                   std::filesystem::path file, bool on)
      : files_(files), clock_(clock), file_(std::move(file)), on_(on) {}

  bool on() const { return on_; }
  const std::filesystem::path& file() const { return file_; }

  void BeforeWait(Console& io) override;
  bool TakesKey(Console& io, const std::string& key) override;
  void TypedLineBegins(Console& io) override;
  void TypedLineEnds(Console& io) override;

 private:
  // Appends the screen when it changed since the last write. A failure
  // turns the echo off; its message shows at the next wait (BeforeWait),
  // when the program prints nothing more until a key puts the rows back.
  void Write(Console& io);
  void ShowFailure(TextScreen& screen, const std::string& cause);
  void PutBackCoveredRows(TextScreen& screen);

  FileAppender& files_;
  WallClock& clock_;
  std::filesystem::path file_;
  bool on_;
  bool in_typed_line_ = false;
  std::string last_written_;
  std::optional<std::string> failure_;  // the cause, until shown
  int covered_first_row_ = 0;           // 0 when no message shows
  std::vector<Cell> covered_;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_UI_SCREEN_TRANSCRIPT_H_
