// The number of colours the terminal's entry in the terminal database gives.
#ifndef KOMPENDIUM_PLATFORM_TERMINFO_COLORS_H_
#define KOMPENDIUM_PLATFORM_TERMINFO_COLORS_H_

namespace kompendium {

// The "colors" capability of the entry named `term`, or -1 when there is no
// such entry or it does not say.
int TerminfoColors(const char* term);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_TERMINFO_COLORS_H_
