// The three waits for a single key. Each writes the key text (key_text.h)
// into the caller's variable and keeps no state of its own.
#ifndef KOMPENDIUM_UI_KEY_WAITS_H_
#define KOMPENDIUM_UI_KEY_WAITS_H_

#include <string>

#include "platform/console.h"

namespace kompendium {

// Returns when a key was read; `key` is never empty then. ESC ends the
// program instead of returning (ProgramEnd, status 0, no output).
void WaitKeyOrQuit(Console& io, std::string& key);
// As WaitKeyOrQuit, but ESC is returned like any other key.
void WaitKey(Console& io, std::string& key);
// Waits until a key is read or more than `seconds` have passed. The time test
// comes before every read, so a negative time-out returns at once without
// reading and leaves `key` as the caller set it; on a time-out after at least
// one read `key` is empty.
void WaitKeyTimed(Console& io, const float& seconds, std::string& key);

}  // namespace kompendium

#endif  // KOMPENDIUM_UI_KEY_WAITS_H_
