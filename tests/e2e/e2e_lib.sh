# Shared helpers of the end-to-end tests: the real program in a detached
# tmux session on a private server, keys sent through tmux, the screen read
# back with capture-pane, and the terminal's state checked after the end.
#
# Every wait polls the screen until the content is there or its deadline
# (E2E_WAIT_S seconds, 20 unless set) has passed; nothing relies on a fixed
# sleep. A test sources this file and calls e2e_init with its arguments:
#   <kompendium binary> <source dir>
# shellcheck shell=bash

set -euo pipefail
export LC_ALL=C

e2e_init() {
  E2E_BINARY="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
  E2E_SOURCE="$(cd "$2" && pwd)"
  command -v tmux >/dev/null || e2e_fail "tmux missing"
  [ -x "$E2E_BINARY" ] || e2e_fail "no program at $E2E_BINARY"
  E2E_WORK="$(mktemp -d)"
  E2E_SOCKET_BASE="kompendium_e2e_$$_${RANDOM}"
  E2E_SOCKET="${E2E_SOCKET_BASE}_0"
  E2E_WAIT_S="${E2E_WAIT_S:-20}"
  E2E_RUN=0
  unset TMUX  # a test started from inside tmux still runs its own server
  trap e2e_cleanup EXIT
}

e2e_cleanup() {
  tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
  rm -rf "$E2E_WORK"
}

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "${E2E_SOCKET:-}" ] && e2e_tmux has-session 2>/dev/null; then
    echo "---- screen ----" >&2
    e2e_screen >&2 || true
    echo "----------------" >&2
  fi
  exit 1
}

e2e_tmux() { tmux -L "$E2E_SOCKET" "$@"; }

# A fresh copy of the bundled knowledge base in $E2E_WORK/base.
e2e_copy_data() {
  mkdir -p "$E2E_WORK/base"
  cp "$E2E_SOURCE"/data/CONFIG.SYN "$E2E_SOURCE"/data/*.txt \
    "$E2E_SOURCE"/data/patron.pcv "$E2E_WORK/base/"
}

# Starts the program in $E2E_WORK/base in a new session of COLS x ROWS:
#   e2e_start COLS ROWS [program arguments...]
# E2E_CWD names another folder to start in, E2E_ENV holds words put before
# the program (for example "env -u XDG_DATA_HOME HOME=/tmp/h"), and
# E2E_ULIMIT_F a file size limit (bash's ulimit -f, in KiB) for the program.
# The pane runs a small shell script that records `stty -a` before and after
# the program, prints "exit status N" when it ends and then stays open, so
# the terminal the program gave back can be checked. The program's process
# id is in $E2E_WORK/run<N>.pid. Only one session runs at a time.
e2e_start() {
  local cols="$1" rows="$2"
  shift 2
  e2e_tmux kill-server 2>/dev/null || true
  E2E_RUN=$((E2E_RUN + 1))
  # Each run gets a server of its own: kill-server returns before the old
  # server has gone, and a new session on the same socket could meet it
  # still shutting down ("server exited unexpectedly").
  E2E_SOCKET="${E2E_SOCKET_BASE}_$E2E_RUN"
  local run="$E2E_WORK/run$E2E_RUN"
  {
    echo '#!/usr/bin/env bash'
    echo "cd '${E2E_CWD:-$E2E_WORK/base}'"
    echo "stty -a > '$run.stty_before'"
    # A trap, not an ignore: the program gets the default action back when
    # it starts, and the script survives a Ctrl-C sent to the program.
    echo 'trap : INT'
    echo 'exec 3>&2 2>/dev/null'
    if [ -n "${E2E_ULIMIT_F:-}" ]; then printf "( ulimit -f %s; " "$E2E_ULIMIT_F"; fi
    printf "%s sh -c 'echo \$\$ > \"\$0\"; exec \"\$@\"' '%s' '%s'" \
      "${E2E_ENV:-}" "$run.pid" "$E2E_BINARY"
    for arg in "$@"; do printf " '%s'" "$arg"; done
    # The program's errors go to the pane; the shell's own note on a child
    # killed by a signal does not.
    if [ -n "${E2E_ULIMIT_F:-}" ]; then echo ' 2>&3 )'; else echo ' 2>&3'; fi
    echo 'status=$?'
    echo "stty -a > '$run.stty_after'"
    echo 'echo "exit status $status"'
    echo 'exec sleep 3600'
  } >"$run.sh"
  e2e_tmux -f /dev/null new-session -d -s e2e -x "$cols" -y "$rows" \
    "bash '$run.sh'"
  e2e_tmux set-option -g status off >/dev/null
}

e2e_screen() { e2e_tmux capture-pane -p -t e2e; }

# Row N (from 1) of the screen, trailing blanks dropped.
e2e_row() { e2e_screen | sed -n "${1}p" | sed 's/ *$//'; }

e2e_shows() { e2e_screen | grep -qF -- "$1"; }

# Waits until the screen shows the text anywhere.
e2e_wait_for() {
  local deadline=$((SECONDS + E2E_WAIT_S))
  while ! e2e_shows "$1"; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "not shown: $1"
    sleep 0.05
  done
}

# Waits until row N reads exactly the text (trailing blanks ignored).
e2e_wait_row() {
  local deadline=$((SECONDS + E2E_WAIT_S))
  while [ "$(e2e_row "$1")" != "$2" ]; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "row $1 is not: $2"
    sleep 0.05
  done
}

# Waits until the screen differs from the given capture.
e2e_wait_change() {
  local deadline=$((SECONDS + E2E_WAIT_S))
  while [ "$(e2e_screen)" = "$1" ]; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the screen did not change"
    sleep 0.05
  done
}

e2e_expect_row() {
  [ "$(e2e_row "$1")" = "$2" ] || e2e_fail "row $1 is not: $2"
}

# A whole line of the screen; trailing blanks are ignored on both sides.
e2e_expect_line() {
  local line="$1"
  line="${line%"${line##*[! ]}"}"
  e2e_screen | sed 's/ *$//' | grep -qxF -- "$line" || e2e_fail "no line: $1"
}

e2e_expect_absent() {
  if e2e_shows "$1"; then e2e_fail "still shown: $1"; fi
}

# Keys by tmux name (Enter, Escape, Down, C-c ...).
e2e_keys() { e2e_tmux send-keys -t e2e "$@"; }
# Text typed as it is.
e2e_type() { e2e_tmux send-keys -t e2e -l -- "$1"; }

e2e_pid() { cat "$E2E_WORK/run$E2E_RUN.pid"; }

e2e_flag() { e2e_tmux display -p -t e2e "#{$1}"; }

# The menu bar's two item rows, as the main menu draws them.
E2E_MENU_ROW24="Wyglad bazy  Syntezy S1+?=P  Reakcje:S1+S2=? Produkty ?+?=P <ENTER> Think !"
E2E_MENU_ROW25="przeMiany S1+?=? Ciag reakcji: S1+?=S2+?=S3+?=P Fraza Licznosc"

e2e_wait_menu() {
  e2e_wait_row 25 "$E2E_MENU_ROW25"
  e2e_expect_row 24 "$E2E_MENU_ROW24"
}

# While the program runs: the alternate screen, autowrap off, and the
# terminal in raw mode (no echo, no line editing) with signals still on.
e2e_expect_taken_over() {
  [ "$(e2e_flag alternate_on)" = 1 ] || e2e_fail "not on the alternate screen"
  [ "$(e2e_flag wrap_flag)" = 0 ] || e2e_fail "autowrap still on"
  local modes
  modes="$(stty -a -F "$(e2e_flag pane_tty)")"
  for mode in -icanon -echo isig; do
    grep -qE "(^| )$mode( |;|$)" <<<"$modes" ||
      e2e_fail "terminal mode $mode not set while running"
  done
}

# After the program ended with the status: the pane's shell printed it on
# the normal screen, which shows nothing else but the given lines (a fatal
# message printed again after the restore), `stty -a` in the pane reads
# exactly as before the program (echo and canonical mode back), and the pane
# is off the alternate screen with autowrap and the cursor back and no
# colour left set.
#   e2e_expect_restored STATUS [allowed line...]
e2e_expect_restored() {
  local status="$1" run="$E2E_WORK/run$E2E_RUN"
  shift
  e2e_wait_for "exit status $status"
  local line allowed ok
  while IFS= read -r line; do
    ok=0
    for allowed in "exit status $status" "$@"; do
      [ "$line" = "$allowed" ] && ok=1
    done
    [ "$ok" = 1 ] || e2e_fail "left on the normal screen: $line"
  done < <(e2e_screen | sed 's/ *$//' | grep -v '^$')
  [ -s "$run.stty_after" ] || e2e_fail "no stty -a after the program"
  # The first line holds the size, which a test may have changed.
  if ! diff <(sed 1d "$run.stty_before") <(sed 1d "$run.stty_after") >&2; then
    e2e_fail "terminal modes differ from before the program"
  fi
  for mode in icanon echo; do
    grep -qE "(^| )$mode( |;|$)" "$run.stty_after" ||
      e2e_fail "terminal mode $mode not restored"
  done
  [ "$(e2e_flag alternate_on)" = 0 ] || e2e_fail "still on the alternate screen"
  [ "$(e2e_flag wrap_flag)" = 1 ] || e2e_fail "autowrap not restored"
  [ "$(e2e_flag cursor_flag)" = 1 ] || e2e_fail "cursor left hidden"
  [ "$(e2e_flag keypad_cursor_flag)" = 0 ] || e2e_fail "cursor keys left in application mode"
  # The shell's line is drawn in the default colours: capture-pane may only
  # reset attributes there (SGR 0, 39, 49), never set one.
  local sgr
  sgr="$(e2e_tmux capture-pane -p -e -t e2e | grep -F "exit status $status" |
    grep -o $'\x1b\\[[0-9;]*m' | tr -d $'\x1b[m' | tr ';' '\n' |
    grep -vxE '0|39|49|' || true)"
  [ -z "$sgr" ] || e2e_fail "attributes left set after the end: $sgr"
}

# Waits until the command succeeds: e2e_wait_until "what" command...
e2e_wait_until() {
  local what="$1" deadline=$((SECONDS + E2E_WAIT_S))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "not reached: $what"
    sleep 0.05
  done
}

# Upper-casing as the program does it: a to z only.
e2e_upper() { tr a-z A-Z <<<"$1"; }

# Marks one entry in the open list chooser and closes it: the entry's first
# character pressed `presses` times (each press jumps to the next name with
# that first letter), Enter to mark it, ESC to close.
e2e_choose() {
  local key="$1" presses="$2" typed=""
  for ((i = 0; i < presses; i++)); do typed+="$key"; done
  e2e_type "$typed"
  e2e_keys Enter Escape
}

# Whether row N begins with the text, or holds it anywhere.
e2e_row_starts() { [[ "$(e2e_row "$1")" == "$2"* ]]; }
e2e_row_holds() { [[ "$(e2e_row "$1")" == *"$2"* ]]; }

# Fills the associative array K with what kb_pick.awk picks from the base in
# the folder: records, names and the chooser keys that reach them.
e2e_pick_from() {
  declare -gA K
  local key value
  while IFS=$'\t' read -r key value; do K[$key]="$value"; done < <(
    awk -v names="$1/surowce.txt" -v base="$1/reakcje.txt" \
      -f "$(dirname "${BASH_SOURCE[0]}")/kb_pick.awk")
  [ -n "${K[a_s1]:-}" ] || e2e_fail "no record picked from the data files"
}
