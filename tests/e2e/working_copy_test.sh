#!/usr/bin/env bash
# A new user's first session: HOME is a fresh folder and the program starts
# in a folder without a CONFIG.SYN. It makes the working copy of the bundled
# base in ~/.local/share/kompendium/base, says so, and a method entered with
# key S is appended there; data/ of the source tree stays byte for byte as
# it was. A second start uses the copy as it is, with the method in it. A
# start in the source tree's top folder writes the default transcript into
# the home folder.
#   source     the program of the build tree (the bundled base is data/)
#   installed  the program installed with cmake --install into a fresh
#              prefix (the bundled base is PREFIX/share/kompendium/base)
# Usage: working_copy_test.sh <kompendium binary> <source dir> <mode>
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=e2e_lib.sh
source "$here/e2e_lib.sh"
e2e_init "$1" "$2"
mode="${3:?source or installed}"

data_sums() { (cd "$E2E_SOURCE/data" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
data_sums >"$E2E_WORK/data_before"

bundled="$E2E_SOURCE/data"
if [ "$mode" = installed ]; then
  cmake --install "$(dirname "$E2E_BINARY")" --prefix "$E2E_WORK/prefix" >/dev/null ||
    e2e_fail "cmake --install"
  E2E_BINARY="$E2E_WORK/prefix/bin/kompendium"
  bundled="$E2E_WORK/prefix/share/kompendium/base"
  for f in share/man/man1/kompendium.1 share/kompendium/base/CONFIG.SYN \
    share/kompendium/examples/yeast/CONFIG.SYN share/kompendium/currency.txt; do
    [ -f "$E2E_WORK/prefix/$f" ] || e2e_fail "not installed: $f"
  done
fi

mkdir -p "$E2E_WORK/home" "$E2E_WORK/anywhere"
copy="$E2E_WORK/home/.local/share/kompendium/base"
E2E_CWD="$E2E_WORK/anywhere"
E2E_ENV="env -u XDG_DATA_HOME HOME=$E2E_WORK/home"
notice="Utworzono kopie robocza bazy w $copy (z $bundled)."

e2e_pick_from "$bundled"
choose() { e2e_choose "${K[$1_key]}" "${K[$1_presses]}"; }

start_to_menu() {
  e2e_start 80 25 --graphics=none
  e2e_wait_row 24 "                      Wcisnij dowolny klawisz."
  e2e_type " "
  e2e_wait_menu
}

start_to_menu
[ -f "$copy/CONFIG.SYN" ] || e2e_fail "no working copy at $copy"
cmp "$bundled/reakcje.txt" "$copy/reakcje.txt" || e2e_fail "the copy differs"

COMMENT="Metoda nowego uzytkownika"
e2e_type s
e2e_wait_row 1 "Podaj surowiec_1:"
choose a_s1
e2e_wait_row 1 "Podaj produkt   :"
choose a_p
e2e_wait_for "Wcisnij ENTER jesli wprowadzasz nowa metode."
e2e_keys Enter
e2e_wait_row 1 "Wcisnij ENTER jesli surowiec_2 jest surowcem glownym."
e2e_type x
e2e_wait_until "second-substrate chooser" e2e_row_starts 1 "Podaj surowiec_2:"
choose new_s2
e2e_wait_for "Podaj komentarz:"
e2e_type "$COMMENT"
e2e_keys Enter
e2e_wait_menu
e2e_keys Escape
# The notice was printed before the terminal was taken over, so it is what
# the normal screen shows besides the status (wrapped at 80 columns).
mapfile -t notice_rows < <(fold -w 80 <<<"$notice" | sed "s/ *$//")
e2e_expect_restored 0 "${notice_rows[@]}"

{
  cat "$bundled/reakcje.txt"
  printf '"%s","%s","%s"\r\n"%s"\r\n\333\r\n' "${K[a_s1]}" "${K[a_p]}" \
    "${K[new_s2]}" "$COMMENT"
} >"$E2E_WORK/expected"
cmp "$E2E_WORK/expected" "$copy/reakcje.txt" || e2e_fail "the record is not in the working copy"
data_sums | cmp - "$E2E_WORK/data_before" || e2e_fail "data/ of the source tree changed"
if [ "$mode" = installed ]; then
  cmp "$E2E_SOURCE/data/reakcje.txt" "$bundled/reakcje.txt" ||
    e2e_fail "the installed base changed"
fi

# The second start takes the copy as it is: no notice, the method there.
start_to_menu
e2e_keys Escape
e2e_expect_restored 0
cmp "$E2E_WORK/expected" "$copy/reakcje.txt" || e2e_fail "the copy changed"

# Started in the source tree's top folder, as ./run.sh does, the default
# screen transcript goes to the home folder, never into the source tree.
transcripts_in() { find "$1" -maxdepth 1 -name 'kompendium-*.txt' | sort; }
transcripts_in "$E2E_SOURCE" >"$E2E_WORK/transcripts_before"
E2E_CWD="$E2E_SOURCE"
start_to_menu
e2e_keys C-p
e2e_keys Escape
e2e_expect_restored 0
transcripts_in "$E2E_SOURCE" | cmp - "$E2E_WORK/transcripts_before" ||
  e2e_fail "a transcript was written into the source tree"
transcript="$(transcripts_in "$E2E_WORK/home")"
[ -f "$transcript" ] || e2e_fail "no transcript in the home folder"
grep -q "Wyglad bazy" "$transcript" || e2e_fail "the transcript lacks the menu"
echo "PASS working copy ($mode)"
