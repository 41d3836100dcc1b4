/*
 * Checks the three waits on a headless console, whose simulated clock lets the tests place keys at
 * set times and compare the time a wait took. keys_left shows whether a wait took more or fewer
 * keys than it should.
 */
#include "ui/key_waits.h"

#include <gtest/gtest.h>

#include "platform/headless_console.h"
#include "platform/key_text.h"
#include "platform/program_end.h"

namespace kompendium {
namespace {

TEST(KeyWaitsTest, WaitKeyOrQuitReturnsKeysAndEndsAtEsc) {
  HeadlessConsole io;
  io.Type("p");
  io.Type(ExtendedKey(scan::kUp));
  io.Type(kKeyEsc);
  io.Type("never read");
  std::string key = "old";
  WaitKeyOrQuit(io, key);
  EXPECT_EQ(key, "p");
  WaitKeyOrQuit(io, key);
  EXPECT_EQ(key, ExtendedKey(scan::kUp)) << "an arrow is not ESC";
  try {
    WaitKeyOrQuit(io, key);
    FAIL() << "ESC returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exit_status, 0);
    EXPECT_TRUE(end.message_lines.empty());
  }
  // The last Type call counts as one waiting key whatever its length, and the wait that met ESC
  // did not touch it.
  EXPECT_EQ(io.keys_left(), 1u);
  EXPECT_EQ(io.screen().Dump(), TextScreen().Dump()) << "no output";
}

TEST(KeyWaitsTest, WaitKeyAndTimedWaitReturnEsc) {
  HeadlessConsole io;
  io.Type(kKeyEsc);
  std::string key;
  WaitKey(io, key);
  EXPECT_EQ(key, kKeyEsc);
  // ESC comes 0.05 s into a wait of 0.2 s, so it is returned as a key and not lost to the
  // time-out.
  io.TypeAt(io.NowSeconds() + 0.05, kKeyEsc);
  WaitKeyTimed(io, 0.2f, key);
  EXPECT_EQ(key, kKeyEsc);
}

TEST(KeyWaitsTest, WaitsBlockUntilTheKeyComes) {
  HeadlessConsole io;
  const double start_s = io.NowSeconds();
  io.TypeAt(start_s + 3.0, "x");
  std::string key;
  WaitKey(io, key);
  EXPECT_EQ(key, "x");
  EXPECT_DOUBLE_EQ(io.NowSeconds(), start_s + 3.0);
}

TEST(KeyWaitsTest, TimedWaitRunsOutAfterItsTimeWithTheEmptyKey) {
  HeadlessConsole io;
  const double start_s = io.NowSeconds();
  std::string key = "stale";
  WaitKeyTimed(io, 0.2f, key);
  // The first read finds nothing and already replaces the caller's text.
  EXPECT_EQ(key, "");
  // The wait asks to sleep 1 ms past the limit, about 0.201 s, which lies between these two
  // bounds.
  EXPECT_GT(io.NowSeconds() - start_s, 0.2);
  EXPECT_LT(io.NowSeconds() - start_s, 0.25);
}

TEST(KeyWaitsTest, TimedWaitTakesAKeyAlreadyWaitingAtOnce) {
  HeadlessConsole io;
  io.TypeAt(io.NowSeconds() - 1.0, "k");
  const double start_s = io.NowSeconds();
  std::string key;
  WaitKeyTimed(io, 0.2f, key);
  EXPECT_EQ(key, "k");
  EXPECT_DOUBLE_EQ(io.NowSeconds(), start_s);
}

TEST(KeyWaitsTest, TimedWaitTakesAKeyTypedDuringIt) {
  HeadlessConsole io;
  const double start_s = io.NowSeconds();
  io.TypeAt(start_s + 0.1, "a");
  io.TypeAt(start_s + 0.15, "b");
  std::string key;
  WaitKeyTimed(io, 0.2f, key);
  EXPECT_EQ(key, "a");
  EXPECT_DOUBLE_EQ(io.NowSeconds(), start_s + 0.1);
  EXPECT_EQ(io.keys_left(), 1u) << "it swallows one key only";
}

TEST(KeyWaitsTest, TimedWaitMissesAKeyTypedAfterIt) {
  HeadlessConsole io;
  const double start_s = io.NowSeconds();
  // Half a second is well past the end of the wait, so the key stays for a later read.
  io.TypeAt(start_s + 0.5, "late");
  std::string key = "x";
  WaitKeyTimed(io, 0.2f, key);
  EXPECT_EQ(key, "");
  EXPECT_EQ(io.keys_left(), 1u);
}

TEST(KeyWaitsTest, NegativeTimeOutReturnsAtOnceWithoutReading) {
  HeadlessConsole io;
  io.TypeAt(io.NowSeconds() - 1.0, "waiting");
  const double start_s = io.NowSeconds();
  std::string key = "caller's";
  // The elapsed time of 0 is already more than -1, so the wait returns before its first read.
  WaitKeyTimed(io, -1.0f, key);
  EXPECT_EQ(key, "caller's");
  EXPECT_EQ(io.keys_left(), 1u);
  EXPECT_DOUBLE_EQ(io.NowSeconds(), start_s);
}

TEST(KeyWaitsTest, ZeroTimeOutStillReadsOnce) {
  HeadlessConsole io;
  io.TypeAt(io.NowSeconds(), "z");
  std::string key;
  // An elapsed time of 0 is not more than 0, so one read takes place before the time-out can
  // apply.
  WaitKeyTimed(io, 0.0f, key);
  EXPECT_EQ(key, "z");
}

}  // namespace
}  // namespace kompendium
