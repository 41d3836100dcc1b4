// What the terminal says about its pixel graphics: the environment's hints
// and the replies to one burst of queries sent at start. Pure parsing; the
// console sends the queries and collects the replies.
//
// The burst asks, in this order: the image protocol's query (an APC "G"
// query with a one-pixel image that is never shown; left out where a
// multiplexer would show or keep it), the text area's size in pixels
// (CSI 14 t), the character cell's size in pixels (CSI 16 t) and the
// primary device attributes (CSI c). Every terminal answers the last one, so
// its reply ends the wait; replies of the others come before it or not at
// all.
#ifndef KOMPENDIUM_PLATFORM_GRAPHICS_PROBE_H_
#define KOMPENDIUM_PLATFORM_GRAPHICS_PROBE_H_

#include <string>
#include <string_view>

#include "platform/picture_fit.h"

namespace kompendium {

// The graphics output the terminal was found (or told) to have.
enum class PixelProtocol { kNone, kSixel, kKitty, kIterm2 };

struct TerminalHints {
  std::string term;            // TERM
  std::string term_program;    // TERM_PROGRAM
  std::string lc_terminal;     // LC_TERMINAL
  bool inside_tmux = false;    // TMUX is set
  bool inside_screen = false;  // STY is set

  static TerminalHints FromEnvironment();
};

// The Linux console answers no graphics queries and shows no pixels, so it
// is not asked.
bool IsLinuxConsole(const TerminalHints& hints);
// Inside tmux or screen (by TMUX or STY, or a TERM of tmux* or screen*).
bool InsideMultiplexer(const TerminalHints& hints);
// Which one: tmux where TMUX is set or TERM names it, else screen.
enum class Multiplexer { kNone, kTmux, kScreen };
Multiplexer MultiplexerOf(const TerminalHints& hints);
bool IdentifiesAsIterm2(const TerminalHints& hints);

std::string ProbeRequest(bool with_image_query = true);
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

// The cell size the replies give: the cell's own (CSI 16 t), else the text
// area's (CSI 14 t) over the window's cells; 0 where they give none.
CellPixels ReportedCellSize(const ProbeAnswers& answers, int cols, int rows);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_GRAPHICS_PROBE_H_
