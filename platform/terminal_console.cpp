/*
 * Runs a text or graphics screen on a Unix terminal. Enter switches the terminal to raw mode and
 * the alternate screen, and Restore undoes both. In between, WaitForInput first calls Refresh to
 * draw what changed, then sleeps in poll until input, a decoder deadline or a signal, and feeds
 * the bytes read to the decoder that ReadKey and TakePaste empty. Signal handlers share prepared
 * state in g_shared: fatal ones restore the terminal themselves, while resize and continue only
 * raise a counter and write to a pipe, leaving the redraw to the next Refresh.
 */
#include "platform/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

#include "platform/cp437.h"
#include "platform/key_text.h"
#include "platform/program_end.h"
#include "platform/terminfo_colors.h"

namespace kompendium {

namespace {

// Alternate screen, autowrap off, bracketed paste on.
constexpr std::string_view kEnterBytes = "\x1b[?1049h\x1b[?7l\x1b[?2004h";
// Colours reset, the alternate screen cleared, cursor shown, autowrap on,
// bracketed paste off, normal screen. The clear matters where the terminal was
// resized while the program ran: some terminals (tmux among them) carry rows of
// the alternate screen over into the normal one when they switch back at
// another size.
constexpr std::string_view kLeaveBytes =
    "\x1b[0m\x1b[2J\x1b[?25h\x1b[?7h\x1b[?2004l\x1b[?1049l";
// ESCDELAY beyond this is taken as a mistake.
constexpr long kMaxEscapeDelayMs = 10000;

// Every signal whose default action ends the program and that can be
// caught restores the terminal first; SIGTSTP stops with the terminal given
// back; SIGCONT and SIGWINCH wake the key wait. (SIGXFSZ is ignored by the
// program, so that a file size limit comes back as a write error.)
constexpr int kHandledSignals[] = {
    SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2,
    SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGSEGV, SIGBUS,  SIGFPE,
    SIGILL,  SIGTRAP,   SIGSYS,  SIGABRT, SIGTSTP, SIGCONT, SIGWINCH};

// A signal the kernel raised for a faulting instruction (not one sent by
// kill or raise): the handler returns and the fault recurs under the
// disposition the program found, so a sanitizer or a core dump still sees
// where it happened.
bool RaisedByFault(const siginfo_t* info) {
  return info != nullptr && info->si_code > 0 &&
         (info->si_signo == SIGSEGV || info->si_signo == SIGBUS ||
          info->si_signo == SIGFPE || info->si_signo == SIGILL ||
          info->si_signo == SIGTRAP || info->si_signo == SIGSYS);
}

// What the signal handlers need, prepared beforehand: handlers may only make
// async-signal-safe calls (write, tcsetattr, sigaction, raise).
struct SignalShared {
  int tty_fd = -1;
  int out_fd = -1;
  bool has_termios = false;
  termios saved{};
  termios raw{};
  // Held as ready bytes in a fixed array, because a handler may not allocate or call into the
  // pixel output.
  char restore[512] = {};
  size_t restore_len = 0;
  int pipe_read = -1;
  int pipe_write = -1;
  // Entry i belongs to kHandledSignals[i].
  struct sigaction old_actions[std::size(kHandledSignals)] = {};
  std::terminate_handler old_terminate = nullptr;
};
SignalShared g_shared;
// Nonzero only while the restore data in g_shared is complete and the terminal is ours; the
// handlers leave the terminal alone otherwise.
volatile sig_atomic_t g_active = 0;
// Counts wake-ups; the console compares it with the value it last saw. It must be lock-free, since
// a handler could otherwise wait for a lock held by the code it interrupted.
std::atomic<uint64_t> g_wakeups{0};
static_assert(std::atomic<uint64_t>::is_always_lock_free);

// Handles short writes by advancing through the data. On a non-blocking descriptor that is full it
// waits up to 100 ms for room and tries again; on other errors the rest is dropped.
void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        poll(&p, 1, 100);
        continue;
      }
      return;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void RestoreFromHandler() {
  if (!g_active) return;
  WriteAll(g_shared.out_fd, g_shared.restore, g_shared.restore_len);
  if (g_shared.has_termios) {
    tcsetattr(g_shared.tty_fd, TCSANOW, &g_shared.saved);
  }
}

void EnterFromHandler() {
  if (!g_active) return;
  if (g_shared.has_termios) tcsetattr(g_shared.tty_fd, TCSANOW, &g_shared.raw);
  WriteAll(g_shared.out_fd, kEnterBytes.data(), kEnterBytes.size());
}

// The counter tells Refresh that something happened, and the byte ends a poll. The pipe is
// non-blocking, so a full one makes the write fail instead of hanging the handler, and the bytes
// already in it still wake the poll.
void Wake() {
  g_wakeups.fetch_add(1, std::memory_order_relaxed);
  const char byte = 1;
  if (g_shared.pipe_write >= 0) {
    [[maybe_unused]] ssize_t n = write(g_shared.pipe_write, &byte, 1);
  }
}

void Unblock(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
  // Clearing g_active after the restore keeps a second fatal signal from writing the restore bytes
  // again.
  RestoreFromHandler();
  g_active = 0;
  // The disposition found at start takes over again; one that was ignored
  // or our own counts as the default.
  struct sigaction next {};
  next.sa_handler = SIG_DFL;
  sigemptyset(&next.sa_mask);
  for (size_t i = 0; i < std::size(kHandledSignals); ++i) {
    const struct sigaction& old = g_shared.old_actions[i];
    if (kHandledSignals[i] == sig &&
        (old.sa_flags & SA_SIGINFO ||
         (old.sa_handler != SIG_IGN && old.sa_handler != SIG_DFL))) {
      next = old;
    }
  }
  sigaction(sig, &next, nullptr);
  if (RaisedByFault(info)) return;
  // A signal is blocked while its handler runs, so without this the raise would stay pending until
  // the return.
  Unblock(sig);
  raise(sig);  // dies of it, so the exit status tells the signal
}

// Gives the terminal back, stops under the default action, and on resuming puts this handler and
// the raw mode back. Wake then makes the next Refresh redraw everything, as the screen may have
// been used meanwhile.
void OnStopSignal(int sig) {
  const int saved_errno = errno;
  RestoreFromHandler();
  struct sigaction mine {};
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, &mine);
  Unblock(sig);
  raise(sig);  // stops here until SIGCONT
  sigaction(sig, &mine, nullptr);
  EnterFromHandler();
  Wake();
  errno = saved_errno;
}

void OnWakeSignal(int) {
  const int saved_errno = errno;
  Wake();
  errno = saved_errno;
}

void OnTerminate() {
  RestoreFromHandler();
  // std::abort raises SIGABRT, which OnFatalSignal also handles; with g_active cleared it doesn't
  // restore twice.
  g_active = 0;
  if (g_shared.old_terminate) g_shared.old_terminate();
  std::abort();
}

void InstallHandlers() {
  int fds[2] = {-1, -1};
  // If the pipe can't be made, both ends stay -1, which Wake, DrainPipe and poll all pass over.
  if (pipe(fds) == 0) {
    for (int fd : fds) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    g_shared.pipe_read = fds[0];
    g_shared.pipe_write = fds[1];
  }
  for (size_t i = 0; i < std::size(kHandledSignals); ++i) {
    const int sig = kHandledSignals[i];
    // The flags stay without SA_RESTART, so an interrupted read or write returns with EINTR, which
    // the loops here expect.
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    if (sig == SIGTSTP) {
      action.sa_handler = OnStopSignal;
    } else if (sig == SIGCONT || sig == SIGWINCH) {
      action.sa_handler = OnWakeSignal;
    } else {
      action.sa_sigaction = OnFatalSignal;
      action.sa_flags = SA_SIGINFO;
    }
    sigaction(sig, &action, &g_shared.old_actions[i]);
  }
  g_shared.old_terminate = std::set_terminate(OnTerminate);
}

void RemoveHandlers() {
  // The handlers go before the pipe is closed, so that none can write to a descriptor number that
  // is closed or already reused.
  for (size_t i = 0; i < std::size(kHandledSignals); ++i) {
    sigaction(kHandledSignals[i], &g_shared.old_actions[i], nullptr);
  }
  std::set_terminate(g_shared.old_terminate);
  for (int* fd : {&g_shared.pipe_read, &g_shared.pipe_write}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

void DrainPipe() {
  char buf[64];
  // The read end is non-blocking, so read fails once the pipe is empty and the loop ends.
  while (g_shared.pipe_read >= 0 &&
         read(g_shared.pipe_read, buf, sizeof buf) > 0) {
  }
}

// Gives poll's timeout, where -1 means no limit. Rounding up keeps a short wait from becoming 0
// and spinning: 0.0004 s gives 1 ms. The cap of 1e6 seconds makes 1e9 ms, which still fits an int.
int ToMilliseconds(double seconds) {
  if (seconds < 0) return -1;
  return static_cast<int>(std::ceil(std::min(seconds, 1e6) * 1000.0));
}

}  // namespace

TerminalEnv TerminalEnv::FromEnvironment() {
  TerminalEnv env;
  // The variable's presence counts, even with an empty value.
  env.silent = std::getenv("KOMPENDIUM_SILENT") != nullptr;
  if (const char* delay = std::getenv("ESCDELAY")) {
    char* end = nullptr;
    const long ms = std::strtol(delay, &end, 10);
    // The whole value must be a number within range: "25" gives 0.025 s, while "25x" or "-1"
    // leaves the default.
    if (end != delay && *end == '\0' && ms >= 0 && ms <= kMaxEscapeDelayMs) {
      env.escape_delay_s = static_cast<double>(ms) / 1000.0;
    }
  }
  const char* term = std::getenv("TERM");
  env.color_depth =
      ColorDepthFor(std::getenv("COLORTERM"), term, TerminfoColors(term));
  return env;
}

TerminalConsole::TerminalConsole() : TerminalConsole(Options{}) {}

// The decoder and the renderer read env_ rather than options.env, which has been moved from by
// then.
TerminalConsole::TerminalConsole(Options options)
    : in_fd_(options.in_fd),
      out_fd_(options.out_fd),
      env_(std::move(options.env)),
      handle_signals_(options.handle_signals),
      decoder_(env_.escape_delay_s),
      renderer_(env_.color_depth) {
  Enter();
}

TerminalConsole::~TerminalConsole() { Restore(); }

void TerminalConsole::Enter() {
  if (isatty(in_fd_) && tcgetattr(in_fd_, &saved_) == 0) {
    has_termios_ = true;
    raw_ = saved_;
    raw_.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP |
                                           INLCR | IGNCR | ICRNL | IXON);
    raw_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // ISIG stays: Ctrl-C, Ctrl-Z and Ctrl-\ are still signals.
    raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw_.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw_.c_cflag |= CS8;
    // With both at 0 a read returns at once with what there is; the waiting is left to poll.
    raw_.c_cc[VMIN] = 0;
    raw_.c_cc[VTIME] = 0;
    tcsetattr(in_fd_, TCSANOW, &raw_);
  }
  Write(kEnterBytes);
  renderer_.Invalidate();
  entered_ = true;
  if (handle_signals_) {
    // Handlers may run as soon as they are installed, so g_active stays 0 until UpdateRestoreBytes
    // has the restore bytes ready. That call needs entered_, which is set above.
    g_active = 0;
    g_shared.tty_fd = in_fd_;
    g_shared.out_fd = out_fd_;
    g_shared.has_termios = has_termios_;
    g_shared.saved = saved_;
    g_shared.raw = raw_;
    InstallHandlers();
    signals_seen_ = g_wakeups.load();
    UpdateRestoreBytes();
  }
}

// Prepares what a fatal or stop signal will write. The removal of images is included whether or
// not one is showing, since a handler can't find out; if the whole exceeds the buffer, only the
// leave bytes are kept.
void TerminalConsole::UpdateRestoreBytes() {
  if (!handle_signals_ || !entered_) return;
  std::string bytes(kLeaveBytes);
  if (pixel_output_) bytes = pixel_output_->RemoveImages() + bytes;
  if (bytes.size() > sizeof g_shared.restore) bytes = kLeaveBytes;
  // A signal in the middle of the copy must not send half-written bytes.
  g_active = 0;
  std::memcpy(g_shared.restore, bytes.data(), bytes.size());
  g_shared.restore_len = bytes.size();
  g_active = 1;
}

void TerminalConsole::Restore() {
  // Makes repeated calls harmless: PrintAfterRestore restores, and the destructor does so again.
  if (!entered_) return;
  if (handle_signals_) {
    g_active = 0;
    RemoveHandlers();
  }
  std::string bytes(kLeaveBytes);
  if (showing_image_ && pixel_output_) {
    bytes = pixel_output_->RemoveImages() + bytes;
  }
  Write(bytes);
  if (has_termios_) tcsetattr(in_fd_, TCSANOW, &saved_);
  entered_ = false;
  showing_image_ = false;
}

void TerminalConsole::PrintAfterRestore(const std::vector<std::string>& lines) {
  // Text written before this would go to the alternate screen and vanish with it. It also brings
  // back the saved output processing, which raw mode switches off and which commonly turns "\n"
  // into a return to the first column.
  Restore();
  std::string out;
  for (const std::string& line : lines) out += ShownText(line) + "\n";
  Write(out);
}

void TerminalConsole::SetPixelOutput(std::unique_ptr<PixelOutput> output) {
  // Only the output that drew the image knows how to remove it, so this comes before the
  // replacement.
  if (showing_image_ && pixel_output_) {
    Write(pixel_output_->RemoveImages());
    showing_image_ = false;
    renderer_.Invalidate();
  }
  pixel_output_ = std::move(output);
  UpdateRestoreBytes();
}

// Asks the output first and then the input, as either may be redirected. A failure or a zero
// dimension gives a default TerminalSize.
TerminalSize TerminalConsole::size() const {
  winsize ws{};
  if (ioctl(out_fd_, TIOCGWINSZ, &ws) != 0 &&
      ioctl(in_fd_, TIOCGWINSZ, &ws) != 0) {
    return {};
  }
  if (ws.ws_col == 0 || ws.ws_row == 0) return {};
  return {ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
}

void TerminalConsole::Write(std::string_view bytes) const {
  WriteAll(out_fd_, bytes.data(), bytes.size());
}

// Takes in all that is ready without waiting. Once input_closed_ is set it stays so, and later
// calls do nothing.
void TerminalConsole::ReadInput() {
  while (!input_closed_) {
    pollfd p{in_fd_, POLLIN, 0};
    const int ready = poll(&p, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    if (p.revents & POLLNVAL) {
      input_closed_ = true;
      return;
    }
    char buf[4096];
    const ssize_t n = read(in_fd_, buf, sizeof buf);
    // poll has reported the descriptor ready, so a read of 0 bytes means the end of input, not a
    // pause.
    if (n > 0) {
      decoder_.Feed(std::string_view(buf, static_cast<size_t>(n)),
                    NowSeconds());
      continue;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    input_closed_ = true;  // end of input, hang-up or a read error
  }
}

bool TerminalConsole::TooSmall() const {
  const TerminalSize now = size();
  return now.cols < TextScreen::kCols || now.rows < VtRenderer::kShownRows;
}

// Keys and pastes typed at a window too small to show the screen are thrown away, except ESC,
// which ends the program with status 0.
void TerminalConsole::DropInputWhileTooSmall() {
  if (!decoder_.HasInput() || !TooSmall()) return;
  while (decoder_.HasInput()) {
    if (decoder_.TakePaste()) continue;
    if (decoder_.TakeKey() == kKeyEsc) throw ProgramEnd{0, {}};
  }
}

std::string TerminalConsole::ReadKey() {
  ReadInput();
  decoder_.Expire(NowSeconds());
  DropInputWhileTooSmall();
  return decoder_.TakeKey();
}

std::optional<std::string> TerminalConsole::TakePaste() {
  ReadInput();
  decoder_.Expire(NowSeconds());
  DropInputWhileTooSmall();
  return decoder_.TakePaste();
}

// A negative timeout waits without limit. The wait is cut to the decoder's deadline if that is
// nearer: with 0.05 s left, a timeout of -1 becomes 0.05, and one of 0.02 stays.
void TerminalConsole::WaitForInput(double timeout_s) {
  Refresh();
  ReadInput();
  decoder_.Expire(NowSeconds());
  DropInputWhileTooSmall();
  if (decoder_.HasInput()) return;
  double wait_s = timeout_s;
  if (std::optional<double> deadline = decoder_.deadline_s()) {
    const double until_s = std::max(0.0, *deadline - NowSeconds());
    wait_s = wait_s < 0 ? until_s : std::min(wait_s, until_s);
  }
  // Nothing more can arrive and no time limit applies, so waiting would last forever.
  if (input_closed_ && wait_s < 0) throw ProgramEnd{0, {}};
  // poll skips a descriptor of -1; a closed input left in would report ready each time. The pipe
  // catches a signal that lands just before poll starts, when EINTR would not come.
  pollfd fds[2] = {
      {input_closed_ ? -1 : in_fd_, POLLIN, 0},
      {handle_signals_ ? g_shared.pipe_read : -1, POLLIN, 0},
  };
  poll(fds, 2, ToMilliseconds(wait_s));  // a signal (EINTR) wakes it too
  ReadInput();
  decoder_.Expire(NowSeconds());
  DropInputWhileTooSmall();
}

double TerminalConsole::NowSeconds() {
  // The monotonic clock doesn't jump when the system time is set, so deadlines hold.
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void TerminalConsole::Tone(int, double) {
  if (!env_.silent && entered_) Write("\a");
}

// Reads the descriptor directly, past decoder_, so keys typed meanwhile end up in the reply.
// Returns what has come when `complete` accepts it, the time is up or the input ends, so the
// caller may get a partial or empty reply.
std::string TerminalConsole::QueryTerminal(
    std::string_view request, double timeout_s,
    const std::function<bool(std::string_view)>& complete) {
  Write(request);
  std::string reply;
  const double end_s = NowSeconds() + timeout_s;
  while (!complete(reply)) {
    const double left_s = end_s - NowSeconds();
    if (left_s <= 0) break;
    pollfd p{in_fd_, POLLIN, 0};
    const int ready = poll(&p, 1, ToMilliseconds(left_s));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buf[1024];
    const ssize_t n = read(in_fd_, buf, sizeof buf);
    if (n > 0) {
      reply.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      break;
    }
  }
  return reply;
}

void TerminalConsole::CatchUpWithSignals() {
  if (!handle_signals_) return;
  const uint64_t wakeups = g_wakeups.load();
  // However many signals came since the last call, one redraw answers them all.
  if (wakeups == signals_seen_) return;
  signals_seen_ = wakeups;
  DrainPipe();
  // A resize or a return from being stopped: the terminal's content and
  // maybe its modes are not what we left.
  if (has_termios_) tcsetattr(in_fd_, TCSANOW, &raw_);
  renderer_.Invalidate();
  showing_image_ = false;
  notice_shown_ = false;
}

std::string TerminalConsole::ImageBytes(const TerminalSize& now) {
  const CellPixels cell = CellSizeFor(now.cols, now.rows, now.x_pixels,
                                      now.y_pixels, reported_cell_);
  // The image is sent again only if the framebuffer's generation or the cell size changed, or if
  // it is no longer on the screen.
  if (showing_image_ && display_.fb.generation() == shown_fb_generation_ &&
      cell == shown_cell_) {
    return {};
  }
  constexpr int kCols = TextScreen::kCols;
  constexpr int kRows = VtRenderer::kShownRows;
  // The cells under the image in black, whatever the terminal's own
  // background: the image covers them, but not every terminal shows an
  // image's every pixel to the cells' edges.
  std::string out = "\x1b[?25l\x1b[0m";
  out += SgrForAttr(MakeAttr(0, 0), DefaultPalette(), env_.color_depth);
  const std::string blanks(kCols, ' ');
  for (int row = 1; row <= kRows; ++row) {
    out += "\x1b[" + std::to_string(row) + ";1H" + blanks;
  }
  // ShowImage draws at the cursor, so it has to be in the top-left corner first.
  out += "\x1b[0m\x1b[H";
  // The output may ask for less than the full height: SixelOutput makes 9 rows of 16 pixels into 8
  // * 16 = 128, cut to 126 for whole bands.
  out += pixel_output_->ShowImage(
      AreaImage(display_.fb, kCols * cell.width_px,
                pixel_output_->ImageHeightPx(kRows, cell.height_px)),
      kCols, kRows);
  out += "\x1b[H";
  showing_image_ = true;
  shown_fb_generation_ = display_.fb.generation();
  shown_cell_ = cell;
  renderer_.Invalidate();  // the text is drawn afresh after the image
  return out;
}

void TerminalConsole::Refresh() {
  if (!entered_) return;
  CatchUpWithSignals();
  const TerminalSize now = size();
  std::string out;
  if (now.cols < TextScreen::kCols || now.rows < VtRenderer::kShownRows) {
    // The notice is written again only when the size has changed; otherwise `out` stays empty and
    // nothing is sent.
    if (!notice_shown_ || now.cols != notice_size_.cols ||
        now.rows != notice_size_.rows) {
      const auto cut = [&](std::string_view text) {
        return text.substr(
            0, std::min<size_t>(text.size(), static_cast<size_t>(now.cols)));
      };
      const std::string size_line = std::string(kWindowSizePrefix) +
                                    std::to_string(now.cols) + "x" +
                                    std::to_string(now.rows);
      out = "\x1b[0m\x1b[2J\x1b[H\x1b[?25l";
      out += cut(kTooSmallNotice);
      if (now.rows >= 2) {
        out += "\x1b[2;1H";
        out += cut(size_line);
      }
      notice_shown_ = true;
      notice_size_ = now;
      showing_image_ = false;
      renderer_.Invalidate();
    }
    Write(out);
    return;
  }
  if (notice_shown_) {
    notice_shown_ = false;
    renderer_.Invalidate();
  }
  if (display_.graphics() && pixel_output_) {
    out += ImageBytes(now);
  } else {
    // An output such as SixelOutput has no bytes for removal and relies on the text covering the
    // image, so the renderer must draw the whole screen, not just the changes.
    if (showing_image_) {
      if (pixel_output_) out += pixel_output_->RemoveImages();
      showing_image_ = false;
      renderer_.Invalidate();
    }
    out += renderer_.Render(display_.text, display_.fb.palette());
  }
  Write(out);
}

}  // namespace kompendium
