#!/usr/bin/env bash
# The real program in a terminal: starts it on a copy of the bundled base in
# a detached tmux session (no pixels there, so the start screen is text with
# the picture's replacement lines), presses a key for the summary and the
# menu bar, then ESC, and checks that the program ended with status 0 and
# gave the terminal back (the normal screen with the shell's output).
# Usage: tmux_smoke_test.sh <kompendium binary> <source dir>
set -euo pipefail
binary="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
source_dir="$2"
command -v tmux >/dev/null || { echo "tmux missing"; exit 1; }

work="$(mktemp -d)"
socket="kompendium_smoke_$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$source_dir"/data/CONFIG.SYN "$source_dir"/data/*.txt "$source_dir"/data/patron.pcv "$work"/

tmux -L "$socket" -f /dev/null new-session -d -s smoke -x 90 -y 30 \
  "cd '$work' && TERM=xterm-256color '$binary'; echo \"exit status \$?\"; sleep 60"

pane() { tmux -L "$socket" capture-pane -p -t smoke; }
# Waits until the pane shows the text (fixed string), up to 10 seconds.
wait_for() {
  for _ in $(seq 100); do
    if pane | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "not shown: $1"
  echo "---- pane ----"
  pane
  exit 1
}
expect_line() {  # the whole line, trailing blanks ignored
  if ! pane | sed 's/ *$//' | grep -qxF -- "$1"; then
    echo "line not shown: $1"
    echo "---- pane ----"
    pane
    exit 1
  fi
}

wait_for "Wcisnij dowolny klawisz."
expect_line "Z pliku CONFIG.SYN odczytano nastepujace parametry:        Wyswietlenie"
expect_line "Maksymalna liczba surowcow_glownych/produktow: 1000        fotografii"
expect_line "Maksymalna liczba surowcow_pomocniczych      : 150         niemozliwe."
expect_line "Maksymalna liczba opisow reakcji w bazie     : 4000        bo to nie"
expect_line "Maksymalna liczba metod synetezy S1+S2=P1    : 20          VGA !"
expect_line "                      Wcisnij dowolny klawisz."

tmux -L "$socket" send-keys -t smoke x
wait_for "przeMiany S1+?=? Ciag reakcji: S1+?=S2+?=S3+?=P Fraza Licznosc"
expect_line "Modernizacja danych zakonczona."
expect_line "Wyglad bazy  Syntezy S1+?=P  Reakcje:S1+S2=? Produkty ?+?=P <ENTER> Think !"
if ! pane | sed -n 22p | grep -q '^KOMPENDIUM v1.4'; then
  echo "notice line not on row 22"; pane; exit 1
fi

tmux -L "$socket" send-keys -t smoke Escape
wait_for "exit status 0"
if pane | grep -qF "Wyglad bazy"; then
  echo "the program's screen is still shown after the end"; pane; exit 1
fi
echo "ok"
