/*
 * Builds the burst of terminal queries as one string and turns the bytes that come back into
 * ProbeAnswers. ProbeReplyComplete and ParseProbeReplies both scan the whole text from its start
 * through CsiSequences and keep no state, so they can be called again on a growing buffer.
 * ReportedCellSize then reduces the answers to one cell size. The hint functions work apart from
 * this, on strings and flags alone.
 */
#include "platform/graphics_probe.h"

#include <cstdlib>
#include <vector>

namespace kompendium {

namespace {

// The id of the image protocol's query; its reply carries it back.
constexpr std::string_view kImageQuery =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
// Matched whole, up to the terminator, so a reply with the same id but an error text does not
// count as support.
constexpr std::string_view kImageReplyOk = "\x1b_Gi=31;OK\x1b\\";

// An unset variable and an empty one both read as "", so a TMUX set to nothing counts as not
// inside tmux.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// One control sequence "ESC [ <private> <params> <final>".
struct Csi {
  char marker = 0;  // '?', '>' or 0
  std::vector<int> params;
  char final = 0;
};

// Every complete CSI sequence in `text`, in order.
std::vector<Csi> CsiSequences(std::string_view text) {
  std::vector<Csi> out;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '\x1b' || text[i + 1] != '[') continue;
    Csi csi;
    size_t j = i + 2;
    if (j < text.size() && (text[j] == '?' || text[j] == '>')) {
      csi.marker = text[j++];
    }
    int value = 0;
    bool digits = false;
    for (; j < text.size(); ++j) {
      char c = text[j];
      if (c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        // Capped after each digit, so the next step reaches at most 10000009 and a long run of
        // digits cannot overflow the int.
        if (value > 1000000) value = 1000000;
        digits = true;
      } else if (c == ';') {
        // An empty field still takes its place as 0, which keeps the later parameters at their
        // positions.
        csi.params.push_back(digits ? value : 0);
        value = 0;
        digits = false;
      } else {
        break;
      }
    }
    if (j >= text.size()) break;  // incomplete
    const char c = text[j];
    // The index stays at the old ESC here, so an ESC that broke this sequence off is still found
    // as the start of the next.
    if (c < 0x40 || c > 0x7e) continue;  // not a final byte: not ours
    // The last field has no ";" after it: "62;" gives {62, 0}, while a sequence without any
    // parameters keeps an empty list.
    if (digits || !csi.params.empty()) csi.params.push_back(digits ? value : 0);
    csi.final = c;
    out.push_back(csi);
    i = j;
  }
  return out;
}

}  // namespace

TerminalHints TerminalHints::FromEnvironment() {
  TerminalHints hints;
  hints.term = Env("TERM");
  hints.term_program = Env("TERM_PROGRAM");
  hints.lc_terminal = Env("LC_TERMINAL");
  hints.inside_tmux = !Env("TMUX").empty();
  hints.inside_screen = !Env("STY").empty();
  return hints;
}

bool IsLinuxConsole(const TerminalHints& hints) {
  return hints.term == "linux";
}

bool InsideMultiplexer(const TerminalHints& hints) {
  return MultiplexerOf(hints) != Multiplexer::kNone;
}

Multiplexer MultiplexerOf(const TerminalHints& hints) {
  // Tested before screen because tmux may run with a TERM of screen*: TMUX set and
  // "screen-256color" gives kTmux.
  if (hints.inside_tmux || StartsWith(hints.term, "tmux") ||
      hints.term_program == "tmux") {
    return Multiplexer::kTmux;
  }
  if (hints.inside_screen || StartsWith(hints.term, "screen")) {
    return Multiplexer::kScreen;
  }
  return Multiplexer::kNone;
}

bool IdentifiesAsIterm2(const TerminalHints& hints) {
  return hints.term_program == "iTerm.app" || hints.lc_terminal == "iTerm2";
}

std::string ProbeRequest(bool with_image_query) {
  return std::string(with_image_query ? kImageQuery : "") +
         "\x1b[14t\x1b[16t\x1b[c";
}

bool ProbeReplyComplete(std::string_view replies) {
  for (const Csi& csi : CsiSequences(replies)) {
    if (csi.marker == '?' && csi.final == 'c') return true;
  }
  return false;
}

ProbeAnswers ParseProbeReplies(std::string_view replies) {
  ProbeAnswers answers;
  answers.image_protocol =
      replies.find(kImageReplyOk) != std::string_view::npos;
  for (const Csi& csi : CsiSequences(replies)) {
    if (csi.marker == '?' && csi.final == 'c') {
      answers.device_attributes = true;
      // The first parameter is the terminal's class; the others are its
      // features, 4 being sixel graphics.
      for (size_t k = 1; k < csi.params.size(); ++k) {
        if (csi.params[k] == 4) answers.sixel = true;
      }
    } else if (csi.marker == 0 && csi.final == 't' && csi.params.size() == 3) {
      if (csi.params[0] == 4) {
        answers.area_height_px = csi.params[1];
        answers.area_width_px = csi.params[2];
      } else if (csi.params[0] == 6) {
        answers.cell_height_px = csi.params[1];
        answers.cell_width_px = csi.params[2];
      }
    }
  }
  return answers;
}

CellPixels ReportedCellSize(const ProbeAnswers& answers, int cols, int rows) {
  if (answers.cell_width_px > 0 && answers.cell_height_px > 0) {
    return {answers.cell_width_px, answers.cell_height_px};
  }
  // An area of at least one pixel per cell keeps both quotients above 0. The division drops
  // remainders: 1005 pixels over 100 columns give 10.
  if (answers.area_width_px >= cols && answers.area_height_px >= rows &&
      cols > 0 && rows > 0) {
    return {answers.area_width_px / cols, answers.area_height_px / rows};
  }
  return {0, 0};
}

}  // namespace kompendium
