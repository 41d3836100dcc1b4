// What the terminal says about its pixel graphics: the environment's hints
// and the replies to one burst of queries sent at start. Pure parsing; the
// console sends the queries and collects the replies.
//
// The burst asks, in this order: the image protocol's query (an APC "G"
// query with a one-pixel image that is never shown), the text area's size in
// pixels (CSI 14 t), the character cell's size in pixels (CSI 16 t) and the
// primary device attributes (CSI c). Every terminal answers the last one, so
// its reply ends the wait; replies of the others come before it or not at
// all.
#ifndef KOMPENDIUM_PLATFORM_GRAPHICS_PROBE_H_
#define KOMPENDIUM_PLATFORM_GRAPHICS_PROBE_H_

#include <string>
#include <string_view>

namespace kompendium {

// The graphics output the terminal was found (or told) to have.
enum class PixelProtocol { kNone, kSixel, kKitty, kIterm2 };

struct TerminalHints {
  std::string term;          // TERM
  std::string term_program;  // TERM_PROGRAM
  std::string lc_terminal;   // LC_TERMINAL
  bool inside_tmux = false;  // TMUX is set

  static TerminalHints FromEnvironment();
};

// The Linux console answers no graphics queries and shows no pixels, so it
// is not asked.
bool IsLinuxConsole(const TerminalHints& hints);
// Inside tmux (or screen) images only pass when the multiplexer itself
// reports sixel.
bool InsideMultiplexer(const TerminalHints& hints);
bool IdentifiesAsIterm2(const TerminalHints& hints);

std::string ProbeRequest();
// True once the reply to the device attributes query has arrived.
bool ProbeReplyComplete(std::string_view replies);

struct ProbeAnswers {
  bool device_attributes = false;  // the terminal answered CSI c
  bool sixel = false;              // ... with attribute 4
  bool image_protocol = false;     // the APC query was answered with OK
  int area_width_px = 0;           // CSI 4 ; height ; width t
  int area_height_px = 0;
  int cell_width_px = 0;  // CSI 6 ; height ; width t
  int cell_height_px = 0;
};

ProbeAnswers ParseProbeReplies(std::string_view replies);

// The terminal window's size in cells and, where the system knows it, in
// pixels (0 when unknown), as the terminal's window-size query gives it.
struct WindowSize {
  int cols = 0;
  int rows = 0;
  int width_px = 0;
  int height_px = 0;
};

// The pixel area the terminal offers: the text area's reported size, else
// the cell size times the window's cells, else the window's pixel size.
struct PixelArea {
  int width_px = 0;
  int height_px = 0;
};
PixelArea TerminalPixelArea(const ProbeAnswers& answers,
                            const WindowSize& window);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_GRAPHICS_PROBE_H_
