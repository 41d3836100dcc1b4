#include "platform/terminfo_colors.h"

#include <unistd.h>

// Last: the database header defines many short macros.
#include <curses.h>
#include <term.h>

namespace kompendium {

int TerminfoColors(const char* term) {
  if (term == nullptr || *term == '\0') return -1;
  TERMINAL* saved = cur_term;
  int error = 0;
  // The descriptor is only asked for its modes; nothing is written to it.
  if (setupterm(term, STDOUT_FILENO, &error) != OK) {
    set_curterm(saved);
    return -1;
  }
  const int colors = tigetnum("colors");
  TERMINAL* mine = set_curterm(saved);
  del_curterm(mine);
  return colors >= 0 ? colors : -1;
}

}  // namespace kompendium
