// The cause of a failed system call on a file, in the program's words (for
// the errors a user can act on) followed by the system's own, e.g.
// "brak miejsca na dysku (No space left on device)".
#ifndef KOMPENDIUM_PLATFORM_SYSTEM_ERROR_TEXT_H_
#define KOMPENDIUM_PLATFORM_SYSTEM_ERROR_TEXT_H_

#include <string>

namespace kompendium {

std::string SystemErrorText(int error);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_SYSTEM_ERROR_TEXT_H_
