// The screen transcript over a whole session of the program: what it writes
// for the menu's operations, and that a failing write changes nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/app_test_support.h"
#include "app/main_menu.h"
#include "app/startup.h"
#include "platform/file_appender.h"
#include "platform/headless_console.h"
#include "platform/key_text.h"
#include "platform/wall_clock.h"
#include "ui/screen_transcript.h"

namespace kompendium {
namespace {

using app_testing::BaseFolder;
using app_testing::FixedMemory;
using app_testing::Record;
using testing_support::ExpectScriptEnd;

const std::string kSeparator =
    "=== 2026-12-25 07:00:00 " + std::string(56, '=') + "\n";

// Hands every wait, key and typed line to the transcript, and keeps the
// screen's text as the user saw it at every wait outside a typed line and
// where a typed line begins and ends.
class Recorder : public KeyWatcher {
 public:
  explicit Recorder(KeyWatcher* inner) : inner_(inner) {}
  void BeforeWait(Console& io) override {
    if (inner_) inner_->BeforeWait(io);
    if (!in_line_) seen.push_back(ScreenText(io.screen()));
  }
  bool TakesKey(Console& io, const std::string& key) override {
    return inner_ && inner_->TakesKey(io, key);
  }
  void TypedLineBegins(Console& io) override {
    if (inner_) inner_->TypedLineBegins(io);
    in_line_ = true;
    seen.push_back(ScreenText(io.screen()));
  }
  void TypedLineEnds(Console& io) override {
    if (inner_) inner_->TypedLineEnds(io);
    in_line_ = false;
    seen.push_back(ScreenText(io.screen()));
  }
  std::vector<std::string> seen;

 private:
  KeyWatcher* inner_;
  bool in_line_ = false;
};

struct SessionRun {
  std::vector<std::string> seen;  // the screen at every wait (Recorder)
  std::string final_screen;
  size_t keys_left = 0;
};

// Start-up, then P, F and C with Ctrl-P pressed first at the menu.
SessionRun RunSession(const BaseFolder& folder, ScreenTranscript* transcript) {
  HeadlessConsole io;
  Recorder recorder(transcript);
  io.set_watcher(&recorder);
  Session s(io);
  s.kb.Folder = folder.path();
  for (const std::string& key :
       {std::string(" "), kKeyCtrlP, std::string("p"), std::string("n"),
        kKeyEnter, kKeyEsc, std::string("x")}) {
    io.Type(key);
  }
  io.Type("f");
  io.TypeLine("Nitro");
  io.Type("x");
  for (const char* key : {"c", "b", "\r", "\x1b", "a", "\r", "\x1b"}) {
    io.Type(key);
  }
  io.Type("x");
  SessionRun run;
  ExpectScriptEnd([&] {
    RunStartup(s, FixedMemory);
    MainMenuLoop(s);
  });
  run.seen = recorder.seen;
  run.final_screen = io.screen().Dump();
  run.keys_left = io.keys_left();
  return run;
}

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class TranscriptSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_testing::WriteConfig(folder_, 60, 40, 500, 20);
    folder_.Write("surowce.txt",
                  "benzen\r\nnitrobenzen\r\nanilina\r\nfenol\r\n"
                  "koniecsurowcowglownych\r\nkwas azotowy\r\nwodor\r\n"
                  "koniecpomocniczych\r\n");
    folder_.Write(
        "reakcje.txt",
        Record("benzen", "nitrobenzen", "kwas azotowy", "Nitrowanie") +
            Record("nitrobenzen", "anilina", "wodor", "Uwodornienie"));
  }
  BaseFolder folder_;
  SteppingWallClock clock_{1798182000, 0};  // 2026-12-25 07:00:00 UTC
};

// The screens without one that repeats the one before.
std::vector<std::string> Changes(std::vector<std::string> screens) {
  screens.erase(std::unique(screens.begin(), screens.end()), screens.end());
  return screens;
}

TEST_F(TranscriptSessionTest, CtrlPWritesTheChangedScreensInOrder) {
  SystemFileAppender files;
  const std::filesystem::path file = folder_.path() / "zapis.txt";
  folder_.Write("zapis.txt", "poprzedni zapis\n");
  ScreenTranscript transcript(files, clock_, file, false);
  const SessionRun run = RunSession(folder_, &transcript);
  EXPECT_EQ(run.keys_left, 0u);

  const std::string text = FileText(file);
  const std::string kept = "poprzedni zapis\n";
  ASSERT_EQ(text.substr(0, kept.size()), kept);
  std::vector<std::string> written;
  for (size_t at = kept.size(); at < text.size();) {
    ASSERT_EQ(text.substr(at, kSeparator.size()), kSeparator);
    at += kSeparator.size();
    const size_t next = std::min(text.find(kSeparator, at), text.size());
    written.push_back(text.substr(at, next - at));
    at = next;
  }
  // Waits 0 and 1 (the start screen, the menu where Ctrl-P was pressed) came
  // before the echo; from then on every change is written once, in order.
  ASSERT_GT(run.seen.size(), 2u);
  const std::vector<std::string> expected =
      Changes({run.seen.begin() + 2, run.seen.end()});
  EXPECT_EQ(written, expected);
  EXPECT_LT(written.size(), run.seen.size() - 2);  // repeats left out
  // The operations' screens in the order they came; the typed phrase as a
  // prompt and as typed, not once per letter.
  size_t last = 0;
  for (const char* landmark :
       {"produkt   >NITROBENZEN<   mozna zsyntezowac metodami:",
        "Podaj fraze :\n", "Podaj fraze :Nitro\n",
        "benzen+kwas azotowy=nitrobenzen\nNitrowanie\n",
        "Podaj produkt   :    Procedura podaje najkrotsza droge S1->P."}) {
    const size_t at = text.find(landmark, last);
    EXPECT_NE(at, std::string::npos) << landmark;
    last = at;
  }
  EXPECT_EQ(text.find("Podaj fraze :Nitr\n"), std::string::npos);
  // Each screen is 25 rows of UTF-8 text.
  for (const std::string& screen : written) {
    EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25);
  }
  EXPECT_NE(text.find("\u2554\u2550\u2550"), std::string::npos);
}

TEST_F(TranscriptSessionTest, FailedWriteShowsItsMessageAndChangesNothingElse) {
  const SessionRun plain = RunSession(folder_, nullptr);
  const std::string base = FileText(folder_.path() / "reakcje.txt");
  SystemFileAppender files;
  ScreenTranscript transcript(files, clock_, "/dev/full", false);
  const SessionRun failed = RunSession(folder_, &transcript);
  EXPECT_FALSE(transcript.on());
  EXPECT_EQ(failed.keys_left, plain.keys_left);
  EXPECT_EQ(failed.final_screen, plain.final_screen);
  EXPECT_EQ(FileText(folder_.path() / "reakcje.txt"), base);
  // The wait after Ctrl-P showed the message on the two bottom rows; every
  // other wait saw the same screen as without the echo.
  ASSERT_EQ(failed.seen.size(), plain.seen.size());
  const std::string message =
      "Zapis ekranu wylaczony: blad zapisu do pliku */dev/full*\n"
      "brak miejsca na dysku (No space left on device).\n";
  for (size_t i = 0; i < plain.seen.size(); ++i) {
    if (i == 2) {
      EXPECT_EQ(failed.seen[i].substr(failed.seen[i].size() - message.size()),
                message);
    } else {
      EXPECT_EQ(failed.seen[i], plain.seen[i]) << "wait " << i;
    }
  }
}

}  // namespace
}  // namespace kompendium
