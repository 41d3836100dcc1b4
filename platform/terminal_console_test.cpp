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
#include "platform/test_vterm.h"

namespace kompendium {
namespace {

constexpr std::string_view kLeave = "\x1b[?1049l";
constexpr std::string_view kEnter = "\x1b[?1049h";

// A pseudo-terminal: the console gets the terminal side, the test plays the
// terminal emulator on the other.
class Pty {
 public:
  Pty(int cols, int rows) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    grantpt(master_);
    unlockpt(master_);
    terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    EXPECT_GE(terminal_, 0);
    Resize(cols, rows);
  }
  ~Pty() {
    close(terminal_);
    close(master_);
  }
  int terminal() const { return terminal_; }

  void Resize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &ws);
  }
  // Keys typed on the terminal.
  void Type(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }
  // Everything the program wrote, waiting until it has been quiet a while.
  std::string Output(int quiet_ms = 50) {
    std::string out;
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, quiet_ms) <= 0) return out;
      char buf[4096];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) return out;
      out.append(buf, static_cast<size_t>(n));
    }
  }
  termios Modes() const {
    termios t{};
    tcgetattr(terminal_, &t);
    return t;
  }

 private:
  int master_ = -1;
  int terminal_ = -1;
};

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

bool Raw(const termios& t) {
  return !(t.c_lflag & (ICANON | ECHO)) && (t.c_lflag & ISIG);
}

TEST(TerminalConsoleTest, TakesOverTheTerminalAndGivesItBack) {
  Pty pty(80, 25);
  const termios before = pty.Modes();
  ASSERT_FALSE(Raw(before));
  TestTerminal term(25, 80);
  {
    TerminalConsole io(OptionsFor(pty));
    EXPECT_TRUE(Raw(pty.Modes())) << "raw, Ctrl-C still a signal";
    io.screen().SetColor(14, 1);
    io.screen().Print("Witaj \xc9\xcd\xbb");
    io.Refresh();
    term.Feed(pty.Output());
    EXPECT_TRUE(term.alt_screen());
    EXPECT_EQ(term.RowUtf8(1, 9), "Witaj ╔═╗");
    EXPECT_EQ(term.FgRgb(1, 1), (TestTerminal::Rgb{255, 255, 85}));
    io.PrintAfterRestore({"Nie ma pliku: *BAZA.TXT*", "\xb1 koniec"});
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

std::string NextKey(TerminalConsole& io) {
  std::string key;
  while ((key = io.PollKey()).empty()) io.AwaitInput(-1);
  return key;
}

TEST(TerminalConsoleTest, KeysThroughTheDecoderAndALoneEsc) {
  Pty pty(80, 25);
  TerminalConsole io(OptionsFor(pty));
  pty.Type("\x1b[A\xc3\xa9\x7f\r");
  EXPECT_EQ(NextKey(io), ExtendedKey(scan::kUp));
  EXPECT_EQ(NextKey(io), "\x82");
  EXPECT_EQ(NextKey(io), kKeyBackspace);
  EXPECT_EQ(NextKey(io), kKeyEnter);

  pty.Type("\x1b");
  const double start_s = io.NowSeconds();
  EXPECT_EQ(NextKey(io), kKeyEsc);
  const double waited_s = io.NowSeconds() - start_s;
  EXPECT_GE(waited_s, KeyDecoder::kEscapeDelay_s - 0.005);
  EXPECT_LT(waited_s, 1.0);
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
  pty.Output();
  pty.Type("\x1b[?62;4c");
  const std::string reply = io.QueryTerminal(
      "\x1b[c", 1.0,
      [](std::string_view r) { return !r.empty() && r.back() == 'c'; });
  EXPECT_EQ(reply, "\x1b[?62;4c");
  EXPECT_EQ(pty.Output(), "\x1b[c");
  io.AwaitInput(0.1);
  EXPECT_EQ(io.PollKey(), "");

  const double start_s = io.NowSeconds();
  EXPECT_EQ(
      io.QueryTerminal("\x1b[5n", 0.1, [](std::string_view) { return false; }),
      "");
  EXPECT_GE(io.NowSeconds() - start_s, 0.09);
}

TEST(TerminalConsoleTest, SmallTerminalIsAskedToGrowAndShowsANotice) {
  Pty pty(70, 24);
  TestTerminal term(25, 80);
  TerminalConsole io(OptionsFor(pty));
  io.screen().Print("menu");
  io.Refresh();
  const std::string out = pty.Output();
  EXPECT_NE(out.find("\x1b[8;25;80t"), std::string::npos);
  term.Feed(out);
  EXPECT_EQ(term.RowUtf8(1, 39), "Powieksz okno terminala do 80x25 znakow");
  io.Refresh();
  EXPECT_EQ(pty.Output(), "") << "the notice is not drawn again and again";

  pty.Resize(100, 30);
  io.Refresh();
  term.Feed(pty.Output());
  EXPECT_EQ(term.RowUtf8(1, 8), "menu    ");
}

class FakePixels : public PixelOutput {
 public:
  std::string ShowImage(const Framebuffer& fb) override {
    return "<image " + std::to_string(fb.width()) + "x" +
           std::to_string(fb.height()) + ">";
  }
  std::string RemoveImages() override { return "<remove>"; }
};

size_t Count(std::string_view text, std::string_view what) {
  size_t n = 0;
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
  EXPECT_EQ(Count(pty.Output(), "<image 640x480>"), 1u);
  io.Refresh();
  EXPECT_EQ(pty.Output(), "") << "unchanged framebuffer, no new image";
  io.display().fb.SetPixel(10, 10, 15);
  io.Refresh();
  EXPECT_EQ(Count(pty.Output(), "<image 640x480>"), 1u);

  io.display().SetMode(VideoMode::kText);
  io.screen().Print("menu");
  io.Refresh();
  const std::string back = pty.Output();
  ASSERT_NE(back.find("<remove>"), std::string::npos);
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
    EXPECT_NE(out.find(kLeave, out.find("przed")), std::string::npos);
    EXPECT_EQ(out.find(" po"), std::string::npos);
    EXPECT_FALSE(Raw(pty.Modes()));
  }
}

TEST(TerminalConsoleTest, StopRestoresAndContinueTakesOverAgain) {
  Pty pty(80, 25);
  Child child = Spawn(pty, [](TerminalConsole&) { raise(SIGTSTP); });
  int status = 0;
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
  const size_t repaint = resumed.find("przed po", enter);
  EXPECT_NE(repaint, std::string::npos) << "repainted in full: " << resumed;
  EXPECT_NE(resumed.find(kLeave, repaint), std::string::npos);
}

}  // namespace
}  // namespace kompendium
