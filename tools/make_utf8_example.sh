#!/usr/bin/env bash
# Writes data/examples/utf8/: the bundled base converted to UTF-8 with iconv,
# plus substances whose names hold the Polish letters and Greek letters and
# a name longer than the chooser's 35 columns with a Polish letter in the
# 35th, and methods that join them into a route. The example the README's
# section on encodings points to, and the base of the tests of UTF-8 bases.
#
# Usage: tools/make_utf8_example.sh   (from anywhere; writes into the tree)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/data/examples/utf8"
mkdir -p "$out"

long='kwas 2-amino-3-(4-hydroksyfenylo)-żółtawy propanian'
main=(
  'β-karoten'
  'kwas α-ketoglutarowy'
  'γ-butyrolakton'
  'δ-walerolakton'
  "$long"
  'łańcuch polifenolowy'
  'węglan wapnia źródlany'
  'wyciąg z pąków sosny'
  'olejek świerkowy'
)
aux=('chlorek żelaza(III)' 'α-amylaza')

crlf() { printf '%s\r\n' "$@"; }

iconv -f CP437 -t UTF-8 "$root/data/surowce.txt" |
  while IFS= read -r line; do
    case "${line%$'\r'}" in
      koniecsurowcowglownych) crlf "${main[@]}" ;;
      koniecpomocniczych) crlf "${aux[@]}" ;;
    esac
    printf '%s\n' "$line"
  done >"$out/surowce.txt"

record() { crlf "\"$1\",\"$2\",\"$3\"" "\"$4\"" '█'; }
{
  iconv -f CP437 -t UTF-8 "$root/data/reakcje.txt"
  record 'β-karoten' 'kwas α-ketoglutarowy' 'tlen' \
    'Utlenianie ozonem w temperaturze -78 C; żółty osad odsączyć.'
  record 'kwas α-ketoglutarowy' 'γ-butyrolakton' 'wodor' \
    'Dekarboksylacja i redukcja; katalizator Pd, 5 atm, źródło H2.'
  record 'γ-butyrolakton' 'δ-walerolakton' "$long" \
    'Rozszerzenie pierścienia; wydajność około 40 %.'
  record "$long" 'łańcuch polifenolowy' 'chlorek żelaza(III)' \
    'Sprzęganie utleniające, FeCl3 w dichlorometanie.'
  record 'węglan wapnia źródlany' 'wyciąg z pąków sosny' 'α-amylaza' \
    'Ekstrakcja enzymatyczna; ślady ługu usunąć.'
} >"$out/reakcje.txt"

cp "$root/data/CONFIG.SYN" "$out/CONFIG.SYN"
echo "wrote $out"
