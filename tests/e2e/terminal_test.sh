#!/usr/bin/env bash
# The terminal as the program meets it in tmux: no image query or image
# sequence inside the multiplexer and no request to resize; keys pressed
# while the small-window notice shows do nothing (ESC still ends); an arrow
# whose bytes come 70 ms apart is still an arrow; a paste at the menu runs
# nothing, and at the phrase prompt becomes the phrase.
# Usage: terminal_test.sh <kompendium binary> <source dir>
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=e2e_lib.sh
source "$here/e2e_lib.sh"
e2e_init "$@"
e2e_copy_data
command -v script >/dev/null || e2e_fail "script (util-linux) missing"

start_line="                      Wcisnij dowolny klawisz."
notice="Powieksz okno terminala do 80x25 znakow"

# ---- Inside tmux, graphics left to the program: every byte it writes is
# logged by script(1) in a terminal of its own within the pane ----
log="$E2E_WORK/output.log"
real_binary="$E2E_BINARY"
E2E_BINARY="$E2E_WORK/logged.sh"
# (script -c takes a command line: the path is quoted for the shell.)
printf '#!/usr/bin/env bash\nexec script -qfe -c %q %q\n' \
  "$(printf '%q' "$real_binary")" "$log" >"$E2E_BINARY"
chmod +x "$E2E_BINARY"
e2e_start 80 25
e2e_wait_row 24 "$start_line"
e2e_row_holds 21 "VGA !" || e2e_fail "not the start screen's text form"
e2e_type " "
e2e_wait_menu
e2e_keys Escape
e2e_wait_for "exit status 0"
E2E_BINARY="$real_binary"
grep -qaF $'\x1b[?1049h' "$log" || e2e_fail "nothing logged"
! grep -qaF $'\x1b_G' "$log" || e2e_fail "an image protocol sequence inside tmux"
! grep -qaF $'\x1b]1337' "$log" || e2e_fail "an inline image sequence inside tmux"
! grep -qaE $'\x1b\\[8;[0-9]+;[0-9]+t' "$log" ||
  e2e_fail "a request to resize the terminal"
grep -qaF $'\x1b[?2004h' "$log" || e2e_fail "bracketed paste not turned on"

# ---- A window of 80x24: the notice with the size; a key does nothing,
# the start screen comes whole at 80x25 and waits for its own key ----
e2e_start 80 24 --graphics=none
e2e_wait_row 1 "$notice"
e2e_wait_row 2 "Okno 80x24"
e2e_type " "
e2e_keys Enter
# Nothing on the screen shows a dropped key: give the program time to read
# the keys while the notice still shows before the window grows.
sleep 0.5
e2e_tmux resize-window -t e2e -x 80 -y 25
e2e_wait_row 24 "$start_line"
sleep 0.5
e2e_expect_row 24 "$start_line"
e2e_expect_absent "$E2E_MENU_ROW24"
e2e_type " "
e2e_wait_menu
# ESC during the notice still ends the program.
e2e_tmux resize-window -t e2e -x 70 -y 25
e2e_wait_row 2 "Okno 70x25"
e2e_keys Escape
e2e_tmux resize-window -t e2e -x 80 -y 25
e2e_expect_restored 0

# ---- The chooser: an arrow whose bytes come 70 ms apart moves it ----
e2e_start 80 25 --graphics=none
e2e_wait_row 24 "$start_line"
e2e_type " "
e2e_wait_menu
e2e_type p
e2e_wait_row 1 "Podaj produkt   :"
# The chooser's first two entries, between the frame's sides on rows 3, 4.
entry() { e2e_row "$1" | sed 's/^║//; s/║.*$//; s/ *$//'; }
e2e_wait_until "the chooser" test -n "$(entry 3)"
second="$(entry 4)"
[ -n "$second" ] || e2e_fail "no second entry in the chooser"
# Each tmux client call itself takes some milliseconds, more on a loaded
# machine, so the pauses are kept below 80 ms: the bytes still come more
# than 50 ms apart (about 70), yet well inside the 100 ms the decoder waits.
e2e_tmux send-keys -t e2e -H 1b
sleep 0.065
e2e_type "["
sleep 0.065
e2e_type "B"
e2e_keys Enter Escape
e2e_wait_row 1 "produkt   >$(e2e_upper "$second")<   mozna zsyntezowac metodami:"
e2e_wait_menu

# ---- Paste: at the menu nothing runs; at the phrase prompt it is typed ----
e2e_tmux set-buffer -b p "$(printf 'P\nR\n')"
at_menu="$(e2e_screen)"
e2e_tmux paste-buffer -p -b p -t e2e
sleep 0.5
[ "$(e2e_screen)" = "$at_menu" ] || e2e_fail "the paste at the menu did something"
e2e_type f
e2e_wait_row 2 "Podaj fraze :"
e2e_tmux paste-buffer -p -b p -t e2e
e2e_wait_row 2 "Podaj fraze :P R"
e2e_keys Enter
e2e_wait_for "Przeszukiwanie bazy dobieglo konca."
e2e_wait_menu
e2e_keys Escape
e2e_expect_restored 0
echo "ok"
