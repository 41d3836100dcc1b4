#!/usr/bin/env bash
# One whole session of the real program on a copy of the bundled knowledge
# base, at 80x25 in tmux: the start screen, then every menu key in turn
# (P, Enter, R, M, F, L, W, S with a new method, C with a block and T right
# from its closing question, T's chains and ESC), ESC at the menu, and a
# restart that finds the new method again in the file. The substances are
# picked from the data files at run time (kb_pick.awk), so the test holds
# for any base that has a few short records.
# Usage: session_test.sh <kompendium binary> <source dir>
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=e2e_lib.sh
source "$here/e2e_lib.sh"
e2e_init "$@"
e2e_copy_data
mkdir "$E2E_WORK/orig"
cp "$E2E_WORK"/base/* "$E2E_WORK/orig/"

e2e_pick_from "$E2E_WORK/base"

choose() { e2e_choose "${K[$1_key]}" "${K[$1_presses]}"; }
# A name as the listings show it: main names upper-cased, auxiliary as stored.
shown_s2() { if [ "${K[a_s2_aux]}" = 1 ]; then echo "${K[a_s2]}"; else e2e_upper "${K[a_s2]}"; fi; }
# The first-substrate prompt writes its 17 characters over the heading.
wait_prompt_row1() { e2e_wait_until "row 1 begins with $1" e2e_row_starts 1 "$1"; }
# Answers the second-substrate question: Enter for the main list, else the
# auxiliary one.
answer_s2_list() {
  e2e_wait_row 1 "Wcisnij ENTER jesli surowiec_2 jest surowcem glownym."
  if [ "$1" = 1 ]; then e2e_type x; else e2e_keys Enter; fi
  e2e_wait_until "second-substrate chooser" e2e_row_starts 1 "Podaj surowiec_2:"
}

S1="${K[a_s1]}" P="${K[a_p]}" D="${K[a_d]}"
S1U="$(e2e_upper "$S1")" PU="$(e2e_upper "$P")"

# ---- Start screen and the summary ----
e2e_start 80 25 --graphics=none
e2e_wait_row 24 "                      Wcisnij dowolny klawisz."
e2e_expect_row 17 "Z pliku CONFIG.SYN odczytano nastepujace parametry:        Wyswietlenie"
[[ "$(e2e_row 21)" == "Maksymalna liczba metod synetezy S1+S2=P1    : "*"VGA !" ]] ||
  e2e_fail "row 21 of the start screen"
e2e_expect_taken_over
e2e_type " "
e2e_wait_menu
e2e_expect_line "Przeczytano ${K[main_count]}  substratow / produktow organicznych."
e2e_expect_line "Przeczytano ${K[aux_count]}  surowcow pomocniczych."
e2e_expect_line "Modernizacja danych zakonczona."

# ---- P (lower case): the product's methods, one line each ----
e2e_type p
e2e_wait_row 1 "Podaj produkt   :"
choose a_p
e2e_wait_row 1 "produkt   >$PU<   mozna zsyntezowac metodami:"
e2e_wait_menu
e2e_expect_line "$(printf '%-24.24s' "$S1U+$(shown_s2)")▒${D:0:53}"

# ---- Enter: the product query for another product ----
e2e_keys Enter
e2e_wait_row 1 "Podaj produkt   :"
choose b_p
e2e_wait_row 1 "produkt   >$(e2e_upper "${K[b_p]}")<   mozna zsyntezowac metodami:"
e2e_wait_menu

# ---- R: what S1 and S2 make together, names as stored ----
e2e_type R
wait_prompt_row1 "Podaj surowiec_1:Procedura sprawdza, co moze powstac z dwoch substratow"
choose a_s1
answer_s2_list "${K[a_s2_aux]}"
choose a_s2
e2e_wait_row 1 "Z surowcow:   >$S1<   i   >${K[a_s2]}<    moga powstac:"
e2e_wait_menu
e2e_expect_line "$S1+${K[a_s2]}->$P"
e2e_expect_line "$D"

# ---- M: everything S1 makes ----
e2e_type m
wait_prompt_row1 "Podaj surowiec_1:Procedura sprawdza, co moze powstac z danego substratu"
choose a_s1
e2e_wait_row 1 "Z surowca:   >$S1U<    moga powstac:"
e2e_wait_menu
e2e_wait_for "${D:0:38}"

# ---- F: the phrase search, the description typed in quotes ----
e2e_type f
e2e_wait_row 1 "Opcja: SZUKANIE FRAZY W OPISACH. Wazna jest wielkosc liter!"
e2e_wait_row 2 "Podaj fraze :"
e2e_type "\"$D\""
e2e_keys Enter
e2e_wait_for "Przeszukiwanie bazy dobieglo konca."
e2e_wait_menu
e2e_expect_line "$S1+${K[a_s2]}=$P"

# ---- L: one key per listed substance; the last key selects nothing ----
e2e_type l
e2e_wait_row 1 "Procedura podaje, ile razy dany surowiec wystepuje w bazie."
e2e_expect_row 2 " Nazwa (sur1/prod)      Suma wystapien     SUBSTRAT:     PRODUKT:"
spaces="$(printf '%*s' $((K[main_count] - 1)) '')"
e2e_type "${spaces}x"
e2e_wait_menu

# ---- W: the plot as a text map with its count line; a key closes it ----
e2e_type w
e2e_wait_for " kolek."
e2e_expect_absent "$E2E_MENU_ROW24"
e2e_type x
e2e_wait_menu

# ---- S: the pair's listing, then a new method with an auxiliary S2 ----
NEW_S2="${K[new_s2]}" COMMENT="Nowa metoda, wpisana w sesji e2e"
e2e_type s
e2e_wait_row 1 "Podaj surowiec_1:"
choose a_s1
e2e_wait_until "S1 shown beside the chooser" e2e_row_holds 3 "surowiec_1:"
e2e_wait_row 1 "Podaj produkt   :"
choose a_p
e2e_wait_row 2 "$(printf 'Produkt   :         %-35s' "$P" | sed 's/ *$//')"
e2e_wait_for "Wcisnij ENTER jesli wprowadzasz nowa metode."
found_before="$(e2e_screen | sed -n 's/^Znaleziono metod: \([0-9]*\) *$/\1/p')"
[ -n "$found_before" ] || e2e_fail "no method count"
e2e_expect_line "$S1+$(echo "${K[a_s2]}")->$P"
e2e_keys Enter
answer_s2_list 1
e2e_choose "${K[new_s2_key]}" "${K[new_s2_presses]}"
e2e_wait_for "Podaj komentarz:"
e2e_type "\"$COMMENT\""
e2e_keys Enter
e2e_wait_menu
e2e_expect_line "? \"$COMMENT\""
expected_base="$E2E_WORK/expected_reakcje.txt"
{
  cat "$E2E_WORK/orig/reakcje.txt"
  printf '"%s","%s","%s"\r\n"%s"\r\n\333\r\n' "$S1" "$P" "$NEW_S2" "$COMMENT"
} >"$expected_base"
cmp "$expected_base" "$E2E_WORK/base/reakcje.txt" || e2e_fail "the appended record differs"

# ---- C: a direct route, N blocks its step, the search runs again ----
e2e_type c
wait_prompt_row1 "Podaj surowiec_1:    Procedura podaje najkrotsza droge S1->P."
choose a_s1
e2e_wait_row 1 "Podaj produkt   :    Procedura podaje najkrotsza droge S1->P."
choose a_p
e2e_wait_for "Powyzsza droga zostala znaleziona. Wcisnij N jesli chcesz inna."
e2e_expect_line "$S1U->$PU"
e2e_expect_line "Poszukiwanie drogi dla 1  poziomow zakonczone sukcesem."
e2e_screen | grep -q "^ 1 $S1U+.*->$PU" || e2e_fail "no step line for level 1"
e2e_type n
e2e_wait_for "Podaj numer poziomu, ktorego przejscie ci nie odpowiada:"
e2e_type 1
e2e_keys Enter
e2e_wait_for "Zablokowano reakcje:$S1U + "
after_block() {
  e2e_screen | sed -n '/^Zablokowano reakcje:/,$p' |
    grep -qE '^(Powyzsza droga zostala znaleziona|Nie udalo sie znalezc drogi w liczbie poziomow: 7)'
}
e2e_wait_until "the search after the block" after_block
e2e_screen | grep -q "^Zablokowano reakcje:$S1U + .* -> $PU\$" || e2e_fail "blocking line"

# ---- T at C's closing question starts the enumeration at once ----
e2e_type t
wait_prompt_row1 "Podaj surowiec_1:       Procedura podaje 333 drogi S1 -> S2 -> ... -> P"
e2e_expect_absent "$E2E_MENU_ROW24"
choose b_s1
wait_prompt_row1 "Podaj produkt   :"
choose b_p
e2e_wait_for "Zamierzona synteza : $(e2e_upper "${K[b_s1]}")->$(e2e_upper "${K[b_p]}")"
e2e_wait_for "Droga nr. 1 Inny klawisz-dalsze. N-chwilowe wylaczenie danej reakcji z bazy."
# Further keys go on through the levels; two more chains within a few keys.
for ((press = 0; press < 30; press++)); do
  e2e_shows "Droga nr. 3 Inny klawisz-dalsze." && break
  before="$(e2e_screen)"
  e2e_type " "
  e2e_wait_change "$before"
done
e2e_shows "Droga nr. 3 Inny klawisz-dalsze." || e2e_fail "no third chain"
# ESC at the enumeration's wait ends the operation, not the program.
e2e_keys Escape
e2e_wait_menu

# ---- ESC at the menu ends the program and gives the terminal back ----
e2e_keys Escape
e2e_expect_restored 0

# ---- Restart: the new method is read back from the file ----
e2e_start 80 25 --graphics=none
e2e_wait_row 24 "                      Wcisnij dowolny klawisz."
e2e_type " "
e2e_wait_menu
e2e_expect_absent "REAKCJA JUZ BYLA"
e2e_type S
e2e_wait_row 1 "Podaj surowiec_1:"
choose a_s1
e2e_wait_row 1 "Podaj produkt   :"
choose a_p
e2e_wait_for "Wcisnij ENTER jesli wprowadzasz nowa metode."
e2e_expect_line "Znaleziono metod: $((found_before + 1))"
e2e_expect_line "$S1+$NEW_S2->$P"
e2e_expect_line "$COMMENT"
# Another key asks for S1 again; ESC with nothing marked abandons to the menu.
e2e_type x
e2e_wait_row 1 "Podaj surowiec_1:"
e2e_keys Escape
e2e_wait_menu
# At row 3, column 40, right of the chooser's frame (column 37).
[[ "$(e2e_row 3)" == *"║  Zaden nie wybrany!" ]] || e2e_fail "no message at row 3"
e2e_keys Escape
e2e_expect_restored 0
cmp "$expected_base" "$E2E_WORK/base/reakcje.txt" || e2e_fail "the base changed on the second run"
for f in CONFIG.SYN surowce.txt patron.pcv; do
  cmp "$E2E_WORK/orig/$f" "$E2E_WORK/base/$f" || e2e_fail "$f changed"
done
echo "ok"
