#!/usr/bin/env bash
# Bases in other encodings in a real terminal, one case per run:
#   utf8     the UTF-8 example base: the chooser (with its jump by a Polish
#            letter and the long name cut after its Polish letter), the
#            product query and a route show the names right, and a new
#            method typed "żółć" is appended in UTF-8;
#   cp437    the bundled code page 437 base: "żółć" is shown and stored as
#            "zolc";
#   refused  the bundled base read with --encoding utf-8: the fault is
#            reported with file, line and byte offset, the terminal is
#            restored and no file is changed.
# In the two entry cases every byte of the base before the new record stays.
# Usage: encodings_test.sh <kompendium binary> <source dir> <case>
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=e2e_lib.sh
source "$here/e2e_lib.sh"
e2e_init "$1" "$2"
case_name="${3:?which case}"

copy_base() {
  mkdir -p "$E2E_WORK/base" "$E2E_WORK/orig"
  cp "$E2E_SOURCE/$1"/CONFIG.SYN "$E2E_SOURCE/$1"/*.txt "$E2E_WORK/base/"
  cp "$E2E_WORK/base/"* "$E2E_WORK/orig/"
}

start_to_menu() {
  e2e_start 80 25 --graphics=none "$@"
  e2e_wait_row 24 "                      Wcisnij dowolny klawisz."
  e2e_type " "
  e2e_wait_menu
}

# Key S up to the comment: S1 and P by their first letters, Enter for a
# new method, the auxiliary list, S2 by its first letter.
enter_method() {
  e2e_type S
  e2e_wait_row 1 "Podaj surowiec_1:"
  e2e_choose "$1" 1
  e2e_wait_row 1 "Podaj produkt   :"
  e2e_choose "$2" 1
  e2e_wait_for "Wcisnij ENTER jesli wprowadzasz nowa metode."
  e2e_keys Enter
  e2e_wait_row 1 "Wcisnij ENTER jesli surowiec_2 jest surowcem glownym."
  e2e_type x
  e2e_wait_until "second-substrate chooser" e2e_row_starts 1 "Podaj surowiec_2:"
  e2e_choose "$3" 1
  e2e_wait_for "Podaj komentarz:"
}

# The name after a label of the entry screen ("Surowiec_1:" ...).
shown_name() {
  e2e_screen | sed -n "s/^$1 *: *//p" | sed 's/ *$//' | head -1
}

# The base file is the old bytes followed by exactly the record that the
# printf arguments give.
expect_appended() {
  local expected="$E2E_WORK/expected_reakcje.txt"
  { cat "$E2E_WORK/orig/reakcje.txt"; printf "$@"; } >"$expected"
  cmp "$expected" "$E2E_WORK/base/reakcje.txt" ||
    e2e_fail "the base is not the old bytes and the new record"
}

case "$case_name" in
  utf8)
    copy_base data/examples/utf8
    start_to_menu
    e2e_type P
    e2e_wait_row 1 "Podaj produkt   :"
    e2e_keys End
    e2e_wait_row 19 "║kwas 2-amino-3-(4-hydroksyfenylo)-ż║"
    e2e_expect_row 16 "║kwas α-ketoglutarowy               ║"
    e2e_expect_row 22 "║wyciąg z pąków sosny               ║"
    e2e_choose ł 1
    e2e_wait_row 1 "produkt   >ŁAŃCUCH POLIFENOLOWY<   mozna zsyntezowac metodami:"
    e2e_expect_row 2 "KWAS 2-AMINO-3-(4-HYDROK▒Sprzęganie utleniające, FeCl3 w dichlorometanie."
    e2e_type x  # any key but ESC: back to the menu
    e2e_wait_menu
    e2e_type C
    e2e_wait_until "first-substrate chooser" e2e_row_starts 1 "Podaj surowiec_1:"
    e2e_choose β 1
    e2e_wait_until "product chooser" e2e_row_starts 1 "Podaj produkt   :"
    e2e_choose δ 1
    e2e_wait_for "Β-KAROTEN->Δ-WALEROLAKTON"
    e2e_wait_for " 3 Β-KAROTEN+tlen->KWAS Α-KETOGLUT▒Utlenianie ozonem w temperaturze -78 C; żół"
    e2e_expect_line " 2 KWAS Α-KETOGLUTAROWY+wodor->Γ-B▒Dekarboksylacja i redukcja; katalizator Pd,"
    e2e_expect_line " 1 Γ-BUTYROLAKTON+KWAS 2-AMINO-3-(4-HYDROKSYFENYLO)-ŻÓŁTAWY PROPANIAN->Δ-WALEROL"
    e2e_keys Escape
    e2e_expect_restored 0
    start_to_menu
    enter_method γ ł α
    e2e_type "żółć"
    e2e_wait_for "? żółć"
    e2e_keys BSpace
    e2e_wait_until "one character erased" e2e_row_holds 5 "? żół"
    e2e_type "ć"
    e2e_keys Enter
    e2e_wait_menu
    e2e_expect_absent "nie zapisze"
    expect_appended '"γ-butyrolakton","łańcuch polifenolowy","α-amylaza"\r\n"żółć"\r\n█\r\n'
    ;;
  cp437)
    copy_base data
    start_to_menu
    enter_method m c c
    s1="$(shown_name Surowiec_1)" p="$(shown_name 'Produkt   ')" s2="$(shown_name Surowiec_2)"
    e2e_type "żółć"
    e2e_keys Enter
    e2e_wait_menu
    e2e_expect_line "? żółć"
    e2e_expect_line "Plik bazy (cp437) nie zapisze wszystkich liter; komentarz brzmi:"
    e2e_expect_line "*zolc*"
    expect_appended '"%s","%s","%s"\r\n"zolc"\r\n\333\r\n' "$s1" "$p" "$s2"
    ;;
  refused)
    copy_base data
    e2e_start 80 25 --graphics=none --encoding=utf-8
    e2e_wait_row 24 "                      Wcisnij dowolny klawisz."
    e2e_type " "
    e2e_expect_restored 1 \
      "Bledny tekst w pliku *reakcje.txt* (kodowanie utf-8):" \
      "wiersz 3, bajt nr 140 od poczatku pliku: znak UTF-8 urwany." \
      "Kodowanie plikow mozna podac opcja --encoding (cp437, cp852, mazovia, utf-8)."
    for f in CONFIG.SYN surowce.txt reakcje.txt; do
      cmp "$E2E_WORK/orig/$f" "$E2E_WORK/base/$f" || e2e_fail "$f changed"
    done
    ;;
  *) e2e_fail "no case $case_name" ;;
esac
echo "ok: encodings $case_name"
