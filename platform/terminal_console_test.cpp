/*
 * Runs a real TerminalConsole on a pseudo-terminal: the tests type bytes and change the size at
 * one end, and read back the bytes written and the line modes. Each pty.Output() gives what came
 * since the last call, so a comparison with "" proves that nothing new was drawn. Where the look
 * of the screen matters, those bytes go through the emulator TestTerminal, which must be fed them
 * in order. Tests of signals and stops fork a child that owns the console, as a fatal signal must
 * not end the test process itself.
 */
#include "platform/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <thread>

#include "platform/key_text.h"
#include "platform/program_end.h"
#include "platform/test_pty.h"
#include "platform/test_vterm.h"

namespace kompendium {
namespace {

constexpr std::string_view kLeave = "\x1b[?1049l";
constexpr std::string_view kEnter = "\x1b[?1049h";

// Replaces the hints read from the environment with fixed ones, so that the result does not hang
// on the shell the tests are run from. Signal handlers stay off unless asked for, as they belong
// to the whole process and one console at a time; only the child in Spawn asks for them.
TerminalConsole::Options OptionsFor(const Pty& pty, bool signals = false) {
  TerminalConsole::Options o;
  o.in_fd = pty.terminal();
  o.out_fd = pty.terminal();
  o.env = TerminalEnv{};
  o.env.color_depth = ColorDepth::kTrueColor;
  o.env.silent = true;
  o.handle_signals = signals;
  return o;
}

// True only when neither line editing nor echo is on: the mask holds both bits, so either one left
// set makes it false. ISIG must still be on, or Ctrl-C would arrive as a plain byte.
bool Raw(const termios& t) {
  return !(t.c_lflag & (ICANON | ECHO)) && (t.c_lflag & ISIG);
}

TEST(TerminalConsoleTest, TakesOverTheTerminalAndGivesItBack) {
  Pty pty(80, 25);
  const termios before = pty.Modes();
  // If the terminal were raw from the start, the comparisons of the modes after the restore would
  // prove nothing.
  ASSERT_FALSE(Raw(before));
  TestTerminal term(25, 80);
  {
    TerminalConsole io(OptionsFor(pty));
    EXPECT_TRUE(Raw(pty.Modes())) << "raw, Ctrl-C still a signal";
    io.screen().SetColor(14, 1);
    io.screen().Print("Witaj ╔═╗");
    io.Refresh();
    term.Feed(pty.Output());
    EXPECT_TRUE(term.alt_screen());
    EXPECT_EQ(term.RowUtf8(1, 9), "Witaj ╔═╗");
    EXPECT_EQ(term.FgRgb(1, 1), (TestTerminal::Rgb{255, 255, 85}));
    // Goes to the emulator after the screen's own output, so the two rows below are read from the
    // normal screen that the leave sequence brought back.
    io.PrintAfterRestore({"Nie ma pliku: *BAZA.TXT*", "▒ koniec"});
    const std::string out = pty.Output();
    EXPECT_NE(out.find("\x1b[?7h"), std::string::npos) << "autowrap back on";
    term.Feed(out);
    EXPECT_FALSE(term.alt_screen());
    EXPECT_TRUE(term.cursor_visible());
    EXPECT_EQ(term.RowUtf8(1, 24), "Nie ma pliku: *BAZA.TXT*");
    EXPECT_EQ(term.RowUtf8(2, 8), "▒ koniec");
    const termios after = pty.Modes();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    // Drawn after the restore on purpose. The console is then destroyed at the end of the block,
    // so the empty output expected below covers both this Refresh and the destructor's second
    // restore.
    io.screen().Print("later");
    io.Refresh();
  }
  EXPECT_EQ(pty.Output(), "") << "nothing after the restore, not even twice";
}

TEST(TerminalConsoleTest, DestructorRestores) {
  Pty pty(80, 25);
  { TerminalConsole io(OptionsFor(pty)); }
  const std::string out = pty.Output();
  EXPECT_NE(out.find(kLeave), std::string::npos);
  EXPECT_FALSE(Raw(pty.Modes()));
}

// Polls before it waits, because one read may bring several keys and the later ones are already
// queued. The wait has no limit: it ends with a key, or with ProgramEnd when the input is closed,
// which EndOfInputEndsABlockingWait relies on.
std::string NextKey(TerminalConsole& io) {
  std::string key;
  while ((key = io.PollKey()).empty()) io.AwaitInput(-1);
  return key;
}

TEST(TerminalConsoleTest, KeysThroughTheDecoderAndALoneEsc) {
  Pty pty(80, 25);
  TerminalConsole io(OptionsFor(pty));
  // Four keys in one write: ESC [ A is the up arrow, C3 A9 is é in UTF-8, 7F is Backspace and CR
  // is Enter.
  pty.Type("\x1b[A\xc3\xa9\x7f\r");
  EXPECT_EQ(NextKey(io), ExtendedKey(scan::kUp));
  EXPECT_EQ(NextKey(io), "é");
  EXPECT_EQ(NextKey(io), kKeyBackspace);
  EXPECT_EQ(NextKey(io), kKeyEnter);

  pty.Type("\x1b");
  const double start_s = io.NowSeconds();
  EXPECT_EQ(NextKey(io), kKeyEsc);
  const double waited_s = io.NowSeconds() - start_s;
  // The 5 ms of slack allow for timer rounding; the upper bound is wide so that a busy machine
  // does not fail the test.
  EXPECT_GE(waited_s, KeyDecoder::kEscapeDelay_s - 0.005);
  EXPECT_LT(waited_s, 1.0);

  // An arrow whose bytes come 80 ms apart is still the arrow.
  pty.Type("\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  // Takes in the ESC without waiting, so the decoder gets the sequence in three separate pieces.
  // Without these calls all three bytes would lie in the terminal's buffer and be read at once,
  // and the gaps would test nothing.
  io.AwaitInput(0.0);
  pty.Type("[");
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  io.AwaitInput(0.0);
  pty.Type("B");
  EXPECT_EQ(NextKey(io), ExtendedKey(scan::kDown));
}

TEST(TerminalConsoleTest, EscapeDelayFromTheEnvironment) {
  setenv("ESCDELAY", "250", 1);
  EXPECT_DOUBLE_EQ(TerminalEnv::FromEnvironment().escape_delay_s, 0.25);
  // Not a number, so the default delay has to stand.
  setenv("ESCDELAY", "soon", 1);
  EXPECT_DOUBLE_EQ(TerminalEnv::FromEnvironment().escape_delay_s,
                   KeyDecoder::kEscapeDelay_s);
  // The environment belongs to the whole process, so the variable must not stay set for later
  // tests.
  unsetenv("ESCDELAY");

  Pty pty(80, 25);
  TerminalConsole::Options options = OptionsFor(pty);
  options.env.escape_delay_s = 0.3;
  TerminalConsole io(options);
  pty.Type("\x1b");
  const double start_s = io.NowSeconds();
  EXPECT_EQ(NextKey(io), kKeyEsc);
  EXPECT_GE(io.NowSeconds() - start_s, 0.295);
}

TEST(TerminalConsoleTest, TimedWaitReturnsAfterItsTime) {
  Pty pty(80, 25);
  TerminalConsole io(OptionsFor(pty));
  const double start_s = io.NowSeconds();
  io.AwaitInput(0.2);
  const double waited_s = io.NowSeconds() - start_s;
  EXPECT_GE(waited_s, 0.19);
  EXPECT_LT(waited_s, 1.0);
  EXPECT_EQ(io.PollKey(), "");
}

TEST(TerminalConsoleTest, QueryCollectsTheReplyAndKeepsItFromTheKeys) {
  Pty pty(80, 25);
  TerminalConsole io(OptionsFor(pty));
  // Throws away the sequences of the takeover, so that the query can be compared below as the
  // whole output.
  pty.Output();
  // The reply is typed before the question: it waits in the terminal's buffer until QueryTerminal
  // reads it, so no second thread is needed.
  pty.Type("\x1b[?62;4c");
  const std::string reply = io.QueryTerminal(
      "\x1b[c", 1.0,
      [](std::string_view r) { return !r.empty() && r.back() == 'c'; });
  EXPECT_EQ(reply, "\x1b[?62;4c");
  EXPECT_EQ(pty.Output(), "\x1b[c");
  io.AwaitInput(0.1);
  EXPECT_EQ(io.PollKey(), "");

  const double start_s = io.NowSeconds();
  // Here complete() never agrees and nothing is typed, so only the timeout can end the query, with
  // an empty reply.
  EXPECT_EQ(
      io.QueryTerminal("\x1b[5n", 0.1, [](std::string_view) { return false; }),
      "");
  EXPECT_GE(io.NowSeconds() - start_s, 0.09);
}

TEST(TerminalConsoleTest, SmallTerminalShowsANoticeWithItsSizeAndDropsKeys) {
  Pty pty(70, 24);
  TestTerminal term(25, 80);
  TerminalConsole io(OptionsFor(pty));
  io.screen().Print("menu");
  io.Refresh();
  const std::string out = pty.Output();
  EXPECT_EQ(out.find("\x1b[8;"), std::string::npos)
      << "the terminal is never asked to change its size";
  term.Feed(out);
  // The notice is 39 characters long; the two blanks after it show that nothing else was left on
  // the row. The size line is checked the same way, 10 characters and 2 blanks.
  EXPECT_EQ(term.RowUtf8(1, 41), "Powieksz okno terminala do 80x25 znakow  ");
  EXPECT_EQ(term.RowUtf8(2, 12), "Okno 70x24  ");
  io.Refresh();
  EXPECT_EQ(pty.Output(), "") << "the notice is not drawn again and again";
  pty.Resize(80, 24);
  io.Refresh();
  term.Feed(pty.Output());
  EXPECT_EQ(term.RowUtf8(2, 12), "Okno 80x24  ") << "a new size, a new notice";

  // A letter, the down arrow and a bracketed paste, so that both kinds of input, keys and pastes,
  // are seen to be dropped.
  pty.Type("p\x1b[B\x1b[200~x\x1b[201~");
  io.AwaitInput(0.2);
  EXPECT_EQ(io.PollKey(), "") << "keys during the notice are dropped";
  pty.Resize(100, 30);
  io.Refresh();
  term.Feed(pty.Output());
  EXPECT_EQ(term.RowUtf8(1, 8), "menu    ");
  io.AwaitInput(0.1);
  EXPECT_EQ(io.PollKey(), "") << "and do not come later";
  EXPECT_EQ(io.TakePaste(), std::nullopt);

  pty.Resize(80, 24);
  pty.Type("\x1b");
  EXPECT_THROW(
      {
        for (int i = 0; i < 50; ++i) io.AwaitInput(0.1);
      },
      ProgramEnd)
      << "ESC still ends the program";
}

TEST(TerminalConsoleTest, BracketedPasteIsItsOwnInput) {
  Pty pty(80, 25);
  TerminalConsole::Options options = OptionsFor(pty);
  std::string entered;
  {
    TerminalConsole io(options);
    entered = pty.Output();
    pty.Type("\x1b[200~P\nR\n\x1b[201~q");
    io.AwaitInput(1.0);
    // Each line end in the paste comes out as a space.
    EXPECT_EQ(io.TakePaste(), std::optional<std::string>("P R "));
    EXPECT_EQ(NextKey(io), "q");
    pty.Type("\x1b[200~abc\x1b[201~z");
    // Nobody took this paste before the key after it was read, and by then it is no longer
    // offered.
    EXPECT_EQ(NextKey(io), "z") << "a paste is never taken as keys";
    EXPECT_EQ(io.TakePaste(), std::nullopt);
  }
  EXPECT_NE(entered.find("\x1b[?2004h"), std::string::npos);
  EXPECT_NE(pty.Output().find("\x1b[?2004l"), std::string::npos)
      << "off again on the way out";
}

// Writes the image's size and the cells it covers as readable text, so a test can count the images
// sent and check their size without decoding a graphics format.
class FakePixels : public PixelOutput {
 public:
  std::string ShowImage(const RgbImage& image, int cols, int rows) override {
    return "<image " + std::to_string(image.width) + "x" +
           std::to_string(image.height) + " over " + std::to_string(cols) +
           "x" + std::to_string(rows) + ">";
  }
  std::string RemoveImages() override { return "<remove>"; }
};

size_t Count(std::string_view text, std::string_view what) {
  size_t n = 0;
  // Goes on one character after each match, so overlapping matches count too; `what` must not be
  // empty.
  for (size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

TEST(TerminalConsoleTest, GraphicsModesAsImagesOrAsText) {
  Pty pty(80, 25);
  TerminalConsole io(OptionsFor(pty));
  io.display().SetMode(VideoMode::kVga640x480);
  io.screen().Print("liczba metod");
  io.Refresh();
  TestTerminal term(25, 80);
  term.Feed(pty.Output());
  EXPECT_EQ(term.RowUtf8(1, 12), "liczba metod") << "no pixel output: text";
  EXPECT_FALSE(io.ShowsPixels());

  io.SetPixelOutput(std::make_unique<FakePixels>());
  EXPECT_TRUE(io.ShowsPixels());
  io.Refresh();
  // No pixel size known: the default cell of 8x16.
  EXPECT_EQ(Count(pty.Output(), "<image 640x400 over 80x25>"), 1u);
  io.Refresh();
  EXPECT_EQ(pty.Output(), "") << "unchanged framebuffer, no new image";
  io.display().fb.SetPixel(10, 10, 15);
  io.Refresh();
  EXPECT_EQ(Count(pty.Output(), "<image 640x400 over 80x25>"), 1u);
  // The framebuffer stays as it was; the cell size alone calls for a new image, 80 * 10 = 800 by
  // 25 * 20 = 500 pixels.
  io.SetReportedCellSize({10, 20});
  io.Refresh();
  EXPECT_EQ(Count(pty.Output(), "<image 800x500 over 80x25>"), 1u)
      << "the reported cell size, and a new image for it";

  io.display().SetMode(VideoMode::kText);
  io.screen().Print("menu");
  io.Refresh();
  const std::string back = pty.Output();
  ASSERT_NE(back.find("<remove>"), std::string::npos);
  // The search starts at the removal, so a clear sent before it does not count.
  EXPECT_NE(back.find("\x1b[2J", back.find("<remove>")), std::string::npos)
      << "the text is repainted in full after the image";
  term.Feed(back);
  EXPECT_EQ(term.RowUtf8(1, 12), "menu        ");
}

TEST(TerminalConsoleTest, EndOfInputEndsABlockingWait) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  Pty pty(80, 25);
  TerminalConsole::Options o = OptionsFor(pty);
  o.in_fd = fds[0];
  TerminalConsole io(o);
  ASSERT_EQ(write(fds[1], "q", 1), 1);
  // With the only writing end closed, the reader finds the end of the input after "q". The key
  // must still come out first, and only the next wait ends the session.
  close(fds[1]);
  EXPECT_EQ(NextKey(io), "q");
  EXPECT_THROW(NextKey(io), ProgramEnd);
  close(fds[0]);
}

// Runs `body` in a child that owns a console with the signal handlers; the
// parent gets the wait status and what was written.
struct Child {
  pid_t pid = -1;
};

// Draws "przed" before `body` and " po" after it, so " po" in the output tells the parent that
// `body` returned and the console went on working.
Child Spawn(Pty& pty, const std::function<void(TerminalConsole&)>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);  // a group of its own, so a stop signal stops it
    {
      TerminalConsole io(OptionsFor(pty, true));
      io.screen().Print("przed");
      io.Refresh();
      body(io);
      io.screen().Print(" po");
      io.Refresh();
    }
    // Leaves without the exit handlers and buffered output the child copied from the test process.
    _exit(0);
  }
  return {pid};
}

TEST(TerminalConsoleTest, FatalSignalsAndUncaughtExceptionsRestoreFirst) {
  struct Case {
    const char* what;
    std::function<void(TerminalConsole&)> body;
    int signal;
  };
  const std::vector<Case> cases = {
      {"SIGINT", [](TerminalConsole&) { raise(SIGINT); }, SIGINT},
      {"SIGTERM", [](TerminalConsole&) { raise(SIGTERM); }, SIGTERM},
      {"SIGHUP", [](TerminalConsole&) { raise(SIGHUP); }, SIGHUP},
      {"uncaught exception",
       [](TerminalConsole&) {
         // Thrown on a thread of its own, where nothing can catch it, so it reaches
         // std::terminate; on the main thread googletest could catch it.
         std::thread([] { throw std::runtime_error("x"); }).join();
       },
       SIGABRT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pty pty(80, 25);
    Child child = Spawn(pty, c.body);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), c.signal);
    const std::string out = pty.Output();
    EXPECT_NE(out.find("przed"), std::string::npos);
    // Looks for the leave sequence from "przed" on: the screen must have been drawn first and
    // given back afterwards.
    EXPECT_NE(out.find(kLeave, out.find("przed")), std::string::npos);
    EXPECT_EQ(out.find(" po"), std::string::npos);
    EXPECT_FALSE(Raw(pty.Modes()));
  }
}

TEST(TerminalConsoleTest, StopRestoresAndContinueTakesOverAgain) {
  Pty pty(80, 25);
  Child child = Spawn(pty, [](TerminalConsole&) { raise(SIGTSTP); });
  int status = 0;
  // WUNTRACED makes waitpid return for a stopped child too; without it the call would wait for an
  // end that comes only after SIGCONT.
  ASSERT_EQ(waitpid(child.pid, &status, WUNTRACED), child.pid);
  ASSERT_TRUE(WIFSTOPPED(status));
  const std::string stopped = pty.Output();
  EXPECT_NE(stopped.find(kLeave, stopped.find("przed")), std::string::npos);
  EXPECT_FALSE(Raw(pty.Modes())) << "the shell gets a normal terminal";

  kill(child.pid, SIGCONT);
  ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string resumed = pty.Output();
  const size_t enter = resumed.find(kEnter);
  ASSERT_NE(enter, std::string::npos);
  // A Refresh that wrote only what changed would send just " po"; both words in one run prove that
  // the whole row was drawn again.
  const size_t repaint = resumed.find("przed po", enter);
  EXPECT_NE(repaint, std::string::npos) << "repainted in full: " << resumed;
  EXPECT_NE(resumed.find(kLeave, repaint), std::string::npos);
}

}  // namespace
}  // namespace kompendium
