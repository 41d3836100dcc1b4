// For tests: a pseudo-terminal whose terminal side a console uses while the
// test plays the terminal emulator on the other.
#ifndef KOMPENDIUM_PLATFORM_TEST_PTY_H_
#define KOMPENDIUM_PLATFORM_TEST_PTY_H_

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace kompendium {

// A pseudo-terminal: the console gets the terminal side, the test plays the
// terminal emulator on the other.
class Pty {
 public:
  Pty(int cols, int rows, int width_px = 0, int height_px = 0) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    grantpt(master_);
    unlockpt(master_);
    terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    EXPECT_GE(terminal_, 0);
    Resize(cols, rows, width_px, height_px);
  }
  ~Pty() {
    close(terminal_);
    close(master_);
  }
  int terminal() const { return terminal_; }

  // The size in cells and, where given, in pixels.
  void Resize(int cols, int rows, int width_px = 0, int height_px = 0) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_xpixel = static_cast<unsigned short>(width_px);
    ws.ws_ypixel = static_cast<unsigned short>(height_px);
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
  // Everything the program wrote while `action` ran, read meanwhile so
  // that a large output never fills the terminal's buffer, then until it
  // has been quiet a while.
  template <typename Action>
  std::string OutputOf(Action action) {
    std::string out;
    std::atomic<bool> done{false};
    std::thread reader([&] {
      for (;;) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) {
          if (done) return;
          continue;
        }
        char buf[65536];
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) return;
        out.append(buf, static_cast<size_t>(n));
      }
    });
    action();
    done = true;
    reader.join();
    return out;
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

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_TEST_PTY_H_
