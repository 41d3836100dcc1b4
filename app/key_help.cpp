#include "app/key_help.h"

#include <array>
#include <string_view>

#include "ui/key_waits.h"

namespace kompendium {

namespace {

// 25 rows at most, each within the 80 columns.
constexpr std::array<std::string_view, 24> kHelp = {
    "KLAWISZE PROGRAMU",
    "Menu: P lub ENTER produkty, M przemiany S1, R reakcje S1+S2, S syntezy "
    "S1->P,",
    "      F fraza, L licznosc, W wyglad bazy, C ciag reakcji, T Think !",
    "      F1 ta strona; ESC konczy program (tez przy czekaniu w operacjach)",
    "Ctrl-P  wlacza i wylacza zapis ekranu do pliku (dziala wszedzie)",
    "C: N blokuje reakcje drogi i szuka znowu, inny klawisz wraca",
    "T: dowolny klawisz nastepna droga, N blokuje reakcje, ESC lub BACKSPACE "
    "wraca",
    "S: ENTER po liscie metod wprowadza nowa metode, inny klawisz nowa para;",
    "   pytanie o surowiec_2: ENTER glowny, inny klawisz pomocniczy",
    "Fraza, komentarz: ENTER konczy tekst, BACKSPACE usuwa znak",
    "",
    "Lista wyboru:",
    "  strzalki gora, dol   o jedna nazwe      PgUp, PgDn  o strone (20 nazw)",
    "  Home, End            pierwsza, ostatnia strona",
    "  litera lub cyfra     nastepna nazwa zaczynajaca sie od niej",
    "  ENTER lub INSERT     zaznacza lub odznacza nazwe pod kursorem",
    "  =  zaznacza wszystkie nazwy,   +  odznacza wszystkie",
    "  ESC lub BACKSPACE    zamyka liste: wybrana jest pierwsza zaznaczona",
    "  TAB lub Ctrl-F       linia szukania w dolnej ramce: tekst w dowolnym "
    "miejscu",
    "                       nazwy, bez wielkosci liter i znakow diakrytycznych",
    "  w linii szukania:    ENTER lub F3 nastepna, BACKSPACE usuwa znak, ESC",
    "                       zamyka linie; INSERT zaznacza, strzalki jak zwykle",
    "  F3                   szuka dalej ostatniego tekstu",
    "Dowolny klawisz: powrot do menu.",
};

}  // namespace

void ShowKeyHelp(Session& s) {
  TextScreen& screen = s.io.screen();
  screen.Clear();
  for (std::string_view line : kHelp) screen.PrintLine(line);
  std::string key;
  WaitKeyOrQuit(s.io, key);
  // The menu bar is drawn over the help, which stays readable above it;
  // the bar's first row writes only as far as its text, so the longer
  // help line under it goes first.
  screen.Locate(22, 1);
  screen.Print(std::string(79, ' '));
}

}  // namespace kompendium
