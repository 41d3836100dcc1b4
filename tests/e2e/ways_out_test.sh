#!/usr/bin/env bash
# The ways the real program ends in a terminal, one per run: ESC at the
# menu, ESC at a page wait of a listing, a fatal error in the data, Ctrl-C
# (SIGINT) at the menu, SIGTERM at the start screen, SIGHUP inside the
# list chooser, SIGPIPE, SIGUSR1, SIGALRM, SIGSEGV and SIGABRT at the menu,
# and a failed append under a file size limit. Each must end with the expected status and leave the
# terminal as it found it: off the alternate screen, `stty -a` as before
# (echo and canonical mode back), and the data files untouched.
# Usage: ways_out_test.sh <kompendium binary> <source dir> <case>
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=e2e_lib.sh
source "$here/e2e_lib.sh"
e2e_init "$1" "$2"
case_name="${3:?which way out}"

# A small base whose one product has 30 methods: its listing fills a page
# of 22 lines and waits for a key.
write_paging_base() {
  local dir="$E2E_WORK/base" i
  mkdir -p "$dir"
  printf 'Glowne,60\r\nPomocnicze,10\r\nOpisy,100\r\nMetody,20\r\nReakcje,reakcje.txt\r\nSurowce,surowce.txt\r\nListing,N\r\n' \
    >"$dir/CONFIG.SYN"
  {
    printf 'produkt\r\n'
    for i in $(seq -w 1 30); do printf 's%s\r\n' "$i"; done
    printf 'koniecsurowcowglownych\r\nwoda\r\nkoniecpomocniczych\r\n'
  } >"$dir/surowce.txt"
  for i in $(seq -w 1 30); do
    printf '"s%s","produkt","woda"\r\n"Metoda numer %s"\r\n\333\r\n' "$i" "$i"
  done >"$dir/reakcje.txt"
}

start_to_menu() {
  e2e_start 80 25 --graphics=none
  e2e_wait_row 24 "                      Wcisnij dowolny klawisz."
  e2e_type " "
  e2e_wait_menu
  e2e_expect_taken_over
}

case "$case_name" in
  esc_menu)
    e2e_copy_data
    # No --graphics: the probe finds no pixels in tmux, so the start screen
    # is the text one, with the notice line above the menu bar after it.
    e2e_start 80 25
    e2e_wait_row 24 "                      Wcisnij dowolny klawisz."
    e2e_type " "
    e2e_wait_menu
    e2e_expect_taken_over
    e2e_row_starts 22 "KOMPENDIUM v1.4" || e2e_fail "no notice line on row 22"
    e2e_keys Escape
    e2e_expect_restored 0
    ;;
  esc_page_wait)
    write_paging_base
    start_to_menu
    e2e_type P
    e2e_wait_row 1 "Podaj produkt   :"
    e2e_choose p 1
    e2e_wait_row 23 "S22+woda                ▒Metoda numer 22"
    e2e_expect_row 1 "produkt   >PRODUKT<   mozna zsyntezowac metodami:"
    e2e_expect_row 2 "S01+woda                ▒Metoda numer 01"
    e2e_expect_row 24 ""
    e2e_expect_row 25 ""
    e2e_keys Escape
    e2e_expect_restored 0
    ;;
  fatal_data)
    # A record whose separator is neither empty nor the block character.
    e2e_copy_data
    printf '"a","b","c"\r\n"opis"\r\nXX\r\n' >>"$E2E_WORK/base/reakcje.txt"
    e2e_start 80 25 --graphics=none
    e2e_wait_row 24 "                      Wcisnij dowolny klawisz."
    e2e_expect_taken_over
    e2e_type " "
    # The message is shown again on the normal screen, above the status.
    message=("Blad podczas ladowania bazy. Bledna struktura danych. Ostatnio sczytano:"
      "Sur1-produkt-Sur2-opis" "*a*b*c*opis*")
    e2e_expect_restored 1 "${message[@]}"
    for line in "${message[@]}"; do e2e_expect_line "$line"; done
    ;;
  sigint)
    e2e_copy_data
    start_to_menu
    e2e_keys C-c
    e2e_expect_restored 130
    ;;
  sigterm)
    e2e_copy_data
    e2e_start 80 25 --graphics=none
    e2e_wait_row 24 "                      Wcisnij dowolny klawisz."
    e2e_expect_taken_over
    kill -TERM "$(e2e_pid)"
    e2e_expect_restored 143
    ;;
  sighup)
    e2e_copy_data
    start_to_menu
    e2e_type c
    e2e_wait_until "the chooser" e2e_row_starts 1 "Podaj surowiec_1:"
    kill -HUP "$(e2e_pid)"
    e2e_expect_restored 129
    ;;
  sigpipe | sigusr1 | sigalrm | sigsegv | sigabrt)
    # Signals that end the program by default, sent at the menu. A
    # sanitizer's own SEGV report is turned off, so the status tells the
    # signal in every build.
    sig="${case_name#sig}"
    e2e_copy_data
    E2E_ENV="env ASAN_OPTIONS=handle_segv=0"
    start_to_menu
    kill -"${sig^^}" "$(e2e_pid)"
    e2e_expect_restored $((128 + $(kill -l "${sig^^}")))
    ;;
  file_size_limit)
    # A file size limit that leaves room for part of the new record: the
    # write fails (SIGXFSZ is ignored), the message is shown, the partial
    # bytes are removed and the terminal is given back.
    write_paging_base
    base="$E2E_WORK/base/reakcje.txt"
    size=$(stat -c %s "$base")
    limit_kib=$(((size + 40) / 1024 + 1))
    pad=$((limit_kib * 1024 - 20 - size - 31))
    printf '"s01","produkt","woda"\r\n"%s"\r\n\333\r\n' "$(head -c "$pad" /dev/zero | tr '\0' x)" >>"$base"
    [ "$(stat -c %s "$base")" -eq $((limit_kib * 1024 - 20)) ] || e2e_fail "padding"
    cp "$base" "$E2E_WORK/before"
    E2E_ULIMIT_F=$limit_kib
    start_to_menu
    e2e_type s
    e2e_wait_row 1 "Podaj surowiec_1:"
    e2e_choose s 1
    e2e_wait_row 1 "Podaj produkt   :"
    e2e_choose p 1
    e2e_wait_for "Wcisnij ENTER jesli wprowadzasz nowa metode."
    e2e_keys Enter
    e2e_wait_row 1 "Wcisnij ENTER jesli surowiec_2 jest surowcem glownym."
    e2e_type x
    e2e_wait_until "second-substrate chooser" e2e_row_starts 1 "Podaj surowiec_2:"
    e2e_choose w 1
    e2e_wait_for "Podaj komentarz:"
    e2e_type "Metoda ponad limit wielkosci pliku"
    e2e_keys Enter
    message=("Nie mozna dopisac nowej metody do pliku *./reakcje.txt*"
      "zapis: przekroczona dozwolona wielkosc pliku (File too large)."
      "Metoda nie zostala zapisana w pliku.")
    e2e_expect_restored 1 "${message[@]}"
    for line in "${message[@]}"; do e2e_expect_line "$line"; done
    cmp "$E2E_WORK/before" "$base" || e2e_fail "the base changed"
    ;;
  *)
    e2e_fail "unknown case $case_name"
    ;;
esac

if [ "$case_name" != esc_page_wait ] && [ "$case_name" != file_size_limit ]; then
  for f in CONFIG.SYN surowce.txt patron.pcv; do
    cmp "$E2E_SOURCE/data/$f" "$E2E_WORK/base/$f" || e2e_fail "$f changed"
  done
fi
echo "ok"
