/*
 * Builds waits for a key from PollKey, which returns at once, by sleeping in AwaitInput whenever
 * nothing was read.
 */
#include "ui/key_waits.h"

#include "platform/key_text.h"
#include "platform/program_end.h"

namespace kompendium {

void WaitKey(Console& io, std::string& key) {
  key = io.PollKey();
  while (key.empty()) {
    io.AwaitInput(-1);
    key = io.PollKey();
  }
}

void WaitKeyOrQuit(Console& io, std::string& key) {
  WaitKey(io, key);
  if (key == kKeyEsc) throw ProgramEnd{0, {}};
}

void WaitKeyTimed(Console& io, const float& seconds, std::string& key) {
  const double start_s = io.NowSeconds();
  for (;;) {
    double elapsed_s = io.NowSeconds() - start_s;
    if (elapsed_s > seconds) return;
    key = io.PollKey();
    if (!key.empty()) return;
    // A little past the limit, so the next test finds it passed.
    io.AwaitInput(seconds - elapsed_s + 1e-3);
  }
}

}  // namespace kompendium
