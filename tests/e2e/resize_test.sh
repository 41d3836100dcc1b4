#!/usr/bin/env bash
# Terminal sizes: a terminal of 70x20 shows only the notice asking for 80x25
# and the size it has until it grows, then the start screen; the menu screen stays at the top
# left when the terminal grows to 100x30 and comes back whole at 80x25.
# Usage: resize_test.sh <kompendium binary> <source dir>
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=e2e_lib.sh
source "$here/e2e_lib.sh"
e2e_init "$@"
e2e_copy_data

notice="Powieksz okno terminala do 80x25 znakow"
start_line="                      Wcisnij dowolny klawisz."

# Too small: the notice on rows 1 and 2 and nothing of the start screen.
e2e_start 70 20 --graphics=none
e2e_wait_row 1 "$notice"
e2e_wait_row 2 "Okno 70x20"
e2e_expect_taken_over
[ "$(e2e_screen | grep -c .)" = 2 ] || e2e_fail "more than the notice shown"
# Still too small in one direction only.
e2e_tmux resize-window -t e2e -x 80 -y 24
e2e_wait_row 2 "Okno 80x24"
e2e_expect_row 1 "$notice"
e2e_tmux resize-window -t e2e -x 80 -y 25
e2e_wait_row 24 "$start_line"
e2e_expect_row 1 "KOMPENDIUM v1.4 - planowanie syntez organicznych z bazy metod reakcji"
e2e_expect_absent "$notice"
e2e_type " "
e2e_wait_menu
at_80x25="$(e2e_screen)"

# Bigger: the same 25 rows at the top left, the rest blank.
e2e_tmux resize-window -t e2e -x 100 -y 30
e2e_wait_until "30 rows" test "$(e2e_flag pane_height)" = 30
e2e_wait_until "the screen repainted at 100x30" \
  test "$(e2e_screen | sed 's/ *$//' | head -25)" = "$at_80x25"
[ -z "$(e2e_screen | sed -n '26,30p' | tr -d ' \n')" ] || e2e_fail "rows 26 to 30 not blank"

# Back to 80x25: the same screen, and the program still takes keys.
e2e_tmux resize-window -t e2e -x 80 -y 25
e2e_wait_until "the screen repainted at 80x25" test "$(e2e_screen)" = "$at_80x25"
e2e_type p
e2e_wait_row 1 "Podaj produkt   :"
e2e_keys Escape
e2e_wait_menu
e2e_keys Escape
e2e_expect_restored 0
echo "ok"
