#include "ui/screen_transcript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "kb/kb_test_support.h"
#include "platform/headless_console.h"
#include "platform/key_text.h"
#include "platform/line_input.h"
#include "platform/unicode_text.h"
#include "ui/key_waits.h"

namespace kompendium {
namespace {

// Records the appends, or fails them with `failure` as the cause.
class FakeFiles : public FileAppender {
 public:
  std::optional<std::string> Append(const std::filesystem::path& file,
                                    std::string_view bytes) override {
    if (failure && appends >= succeed_first) return failure;
    written[file.string()] += bytes;
    ++appends;
    return std::nullopt;
  }
  std::map<std::string, std::string> written;
  int appends = 0;
  std::optional<std::string> failure;
  int succeed_first = 0;  // appends that succeed before `failure` applies
};

// 2026-03-01 09:05:07 UTC.
constexpr std::time_t kStart_s = 1772355907;

std::string Separator(int second) {
  std::string line = "=== 2026-03-01 09:05:0" + std::to_string(second) + " ";
  return line + std::string(80 - line.size(), '=') + "\n";
}

// The screen's text with `lines` on rows 1 and on, 25 rows in all.
std::string Screen(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out + std::string(25 - lines.size(), '\n');
}

TEST(ScreenTranscriptTest, DefaultNameAndScreenText) {
  SteppingWallClock clock(kStart_s, 1);
  EXPECT_EQ(DefaultTranscriptName(clock.LocalNow()),
            "kompendium-20260301-090507.txt");
  TextScreen screen;
  screen.Print("ab   ");
  screen.Locate(2, 79);
  screen.Print("╔═");  // box characters in UTF-8
  EXPECT_EQ(ScreenText(screen), "ab\n" + std::string(78, ' ') +
                                    "\u2554\u2550\n" + std::string(23, '\n'));
}

struct EchoRun {
  HeadlessConsole io;
  FakeFiles files;
  SteppingWallClock clock{kStart_s, 1};
  ScreenTranscript transcript{files, clock, "z.txt", false};
  EchoRun() { io.set_watcher(&transcript); }
  // Shows `text` on row 1 and waits for a key, which is returned.
  std::string Show(const std::string& text) {
    io.screen().Clear();
    io.screen().Print(text);
    std::string key;
    WaitKey(io, key);
    return key;
  }
};

TEST(ScreenTranscriptTest, CtrlPTogglesAndEachChangedScreenIsWrittenOnce) {
  EchoRun r;
  for (const char* key : {"a", "\x10", "b", "c", "d", "\x10", "e", "f"}) {
    r.io.Type(key);
  }
  // Ctrl-P never reaches the program: the wait goes on to the next key.
  EXPECT_EQ(r.Show("jeden"), "a");
  EXPECT_EQ(r.Show("dwa"), "b");
  EXPECT_EQ(r.Show("dwa"), "c");  // the same screen again
  EXPECT_EQ(r.Show("trzy"), "d");
  // Written at the wait that the second Ctrl-P answers; then the echo is off.
  EXPECT_EQ(r.Show("cztery"), "e");
  EXPECT_EQ(r.Show("piec"), "f");
  EXPECT_FALSE(r.transcript.on());
  EXPECT_EQ(r.files.written["z.txt"], Separator(7) + Screen({"dwa"}) +
                                          Separator(8) + Screen({"trzy"}) +
                                          Separator(9) + Screen({"cztery"}));
}

TEST(ScreenTranscriptTest, FailedWriteShowsOneMessageUntilTheNextKey) {
  EchoRun r;
  r.files.failure = "brak miejsca na dysku (No space left on device)";
  TextScreen& screen = r.io.screen();
  r.io.Type(kKeyCtrlP);
  screen.Locate(24, 1);
  screen.Print("wiersz 24");
  screen.Locate(25, 1);
  screen.SetColor(14);
  screen.Print("wiersz 25");
  screen.SetColor(7);
  screen.Locate(3, 7);
  const TextScreen before = screen;

  // Ctrl-P turns the echo on; the write at the next wait fails (and the
  // script ends at that wait).
  std::string key;
  EXPECT_THROW(WaitKey(r.io, key), ScriptEnd);
  EXPECT_FALSE(r.transcript.on());
  EXPECT_EQ(screen.Dump(),
            std::string(23, '\n') +
                "Zapis ekranu wylaczony: blad zapisu do pliku *z.txt*\n"
                "brak miejsca na dysku (No space left on device).");
  r.io.Type("a");
  r.io.Type("b");
  WaitKey(r.io, key);
  EXPECT_EQ(key, "a");
  // The key put the rows back, cells, colours and cursor alike.
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      ASSERT_EQ(screen.At(row, col), before.At(row, col)) << row << "," << col;
    }
  }
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_EQ(screen.CursorCol(), 7);
  // One message only: the echo is off, so the next wait writes nothing.
  WaitKey(r.io, key);
  EXPECT_EQ(key, "b");
  EXPECT_EQ(screen.Dump(), before.Dump());
  EXPECT_TRUE(r.files.written.empty());
}

// The file name is shown as typed: its letters beyond ASCII one cell each,
// a letter given with a combining mark in the one cell it shows in, and a
// line longer than the screen cut at its width.
TEST(ScreenTranscriptTest, FailureMessageShowsTheFileNameAsTyped) {
  HeadlessConsole io;
  FakeFiles files;
  files.failure =
      "nie ma takiego pliku lub folderu (No such file or directory)";
  SteppingWallClock clock(kStart_s, 1);
  const std::string folder = "/tmp/raport-\u017C\u00F3\u0142\u0107-zo\u0301";
  ScreenTranscript transcript(files, clock, folder + "/" + std::string(60, 'x'),
                              true);
  io.set_watcher(&transcript);
  std::string key;
  EXPECT_THROW(WaitKey(io, key), ScriptEnd);
  const std::string shown =
      "Zapis ekranu wylaczony: blad zapisu do pliku "
      "*/tmp/raport-\u017C\u00F3\u0142\u0107-z\u00F3/";
  EXPECT_EQ(io.screen().RowUtf8(24),
            shown + std::string(80 - CharCount(shown), 'x'));
}

// A typed line is written when it begins and when Enter ends it, not once
// per letter; a write that fails at the Enter shows its message at the next
// wait, so the key that puts the rows back keeps what the program printed
// after the line.
TEST(ScreenTranscriptTest, TypedLineIsWrittenAtItsBeginningAndEnd) {
  EchoRun r;
  r.io.Type(kKeyCtrlP);
  r.io.Type("x");
  EXPECT_EQ(r.Show("menu"), "x");
  r.io.TypeLine("abc");
  EXPECT_EQ(InputItem(r.io, "Podaj fraze :"), "abc");
  EXPECT_EQ(r.files.written["z.txt"],
            Separator(7) + Screen({"menu"}) + Separator(8) +
                Screen({"menuPodaj fraze :"}) + Separator(9) +
                Screen({"menuPodaj fraze :abc"}));

  r.files.failure = "brak miejsca na dysku (No space left on device)";
  r.files.succeed_first = r.files.appends + 1;  // the line's beginning
  TextScreen& screen = r.io.screen();
  screen.Clear();
  r.io.TypeLine("de");
  EXPECT_EQ(InputItem(r.io, "Podaj fraze :"), "de");
  EXPECT_FALSE(r.transcript.on());
  screen.Locate(25, 1);
  screen.Print("wynik");
  std::string key;
  EXPECT_THROW(WaitKey(r.io, key), ScriptEnd);
  EXPECT_EQ(screen.Dump(),
            "Podaj fraze :de\n" + std::string(22, '\n') +
                "Zapis ekranu wylaczony: blad zapisu do pliku *z.txt*\n"
                "brak miejsca na dysku (No space left on device).");
  r.io.Type("y");
  WaitKey(r.io, key);
  EXPECT_EQ(key, "y");
  EXPECT_EQ(screen.Dump(),
            "Podaj fraze :de\n" + std::string(23, '\n') + "wynik");
}

TEST(ScreenTranscriptTest, RealFileIsAppendedToAndAFullDiskIsReported) {
  testing_support::TempFolder folder;
  const std::filesystem::path file = folder.path() / "zapis.txt";
  folder.Write("zapis.txt", "stary zapis\n");
  SystemFileAppender files;
  EXPECT_EQ(files.Append(file, "dalej\n"), std::nullopt);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "stary zapis\ndalej\n");
  EXPECT_EQ(files.Append("/dev/full", "x"),
            "brak miejsca na dysku (No space left on device)");
  EXPECT_EQ(files.Append(folder.path() / "nie ma" / "z.txt", "x"),
            "nie ma takiego pliku lub folderu (No such file or directory)");
}

}  // namespace
}  // namespace kompendium
