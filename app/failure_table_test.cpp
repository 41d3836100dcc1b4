// Bad input and faults over the whole program: start-up and the menu loop on
// the headless console, one small knowledge base in a temporary folder per
// row. Each row changes the good base a little (or the folder after
// start-up), scripts the keys, and states what the user must see, whether
// the program goes on to the menu or ends, and what the data files hold
// afterwards: byte for byte what they held before, plus the one record when
// a method was appended.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_test_support.h"
#include "app/main_menu.h"
#include "app/startup.h"
#include "platform/headless_console.h"
#include "platform/key_text.h"
#include "platform/program_end.h"

namespace kompendium {
namespace {

namespace fs = std::filesystem;
using app_testing::BaseFolder;
using app_testing::FixedMemory;
using app_testing::Record;

// The good base: five main substances and three reagents with their own
// first letters (one key finds each in the chooser), two methods, at most
// two methods a cell.
std::string Config(const std::string& limits = "60,10,100,2",
                   const std::string& tail = "Listing,T\r\n") {
  // Each value follows its label, so the four limits stand at items 2, 4, 6 and 8, the positions
  // the error rows name. Two file entries bring the count to 12 and the default tail "Listing,T"
  // to 14; the tail "Listing" alone leaves item 14 missing. The limits pass through as plain text,
  // so a row can put in "sto" or a number beyond 32 bits.
  std::string out;
  const char* labels[] = {"Glowne", "Pomocnicze", "Opisy", "Metody"};
  std::stringstream values(limits);
  std::string value;
  for (const char* label : labels) {
    std::getline(values, value, ',');
    out += std::string(label) + "," + value + "\r\n";
  }
  return out + "Baza reakcji,reakcje.txt\r\nBaza surowcow,surowce.txt\r\n" +
         tail;
}
// Two lists, each closed by its own end mark. The order and the lengths matter to the rows:
// "toluen" is the fifth main name and so the first one beyond a limit of 4, and the last mark with
// its line end is 20 bytes, which is what the row without that mark cuts off.
const std::string kNames =
    "anilina\r\nbenzen\r\nfenol\r\nnitrobenzen\r\ntoluen\r\n"
    "koniecsurowcowglownych\r\nchlor\r\nkwas azotowy\r\nwodor\r\n"
    "koniecpomocniczych\r\n";
const std::string kNitration = Record("benzen", "nitrobenzen", "kwas azotowy",
                                      "Nitrowanie mieszanina nitrujaca");
// Its substrate and product differ from those of the nitration, so the two methods lie in
// different cells and each cell still has room for one more.
const std::string kReduction =
    Record("nitrobenzen", "anilina", "wodor", "Redukcja wodorem na niklu");
// Ends with the line end after the block character; the row for a base without a final line end
// cuts off exactly those two bytes.
const std::string kBase = kNitration + kReduction;

// Selects the group of checks in the test's switch. kStartScreen also changes the run itself:
// RunRow then leaves out the key for the start screen.
enum class Outcome {
  kGoesOn,       // the menu waits for a key when the script has run out
  kEnds,         // a fatal message: status 1 and its lines
  kQuits,        // ESC: ended at once with status 0, before the menu
  kStartScreen,  // the start screen waits for its key (the picture rows)
};

// Rows() fills this by position, so a new field belongs at the end with a default value; one put
// in the middle would shift the values of the rows that spell out the later fields.
struct Row {
  const char* name;
  // Files that differ from the good base; an empty optional removes one.
  std::map<std::string, std::optional<std::string>> files;
  // Keys after the start screen's key.
  std::vector<std::string> keys;
  // With kEnds the first entry of `shown` must exist and be the first line of the fatal message,
  // because the test compares those two directly.
  Outcome outcome;
  // What the last screen shows, each a whole row (trailing blanks ignored),
  // "^text" for a row that begins with the text, "@row,col:text" for text at
  // that place. "{dir}" stands for the base's folder.
  std::vector<std::string> shown;
  // Takes the same pattern forms as `shown`, except that "{dir}" is not replaced here.
  std::vector<std::string> not_shown = {};
  // The record appended to the reaction base, if any.
  std::string appended = {};
  // Runs between start-up and the menu loop, on the base's folder.
  std::function<void(const fs::path&)> after_startup = nullptr;
  // Where the old reaction base is afterwards when after_startup moved it.
  std::string base_kept_as = "reakcje.txt";
  // Passed to the console as shows_pixels before start-up; the rows about patron.pcv need it to
  // get their message.
  bool pixels = false;
  // Adds an ESC at time 0.0, besides the start screen's key and ahead of the row's own keys.
  bool esc_while_loading = false;
  // Runs as an ordinary user with the base file read-only (a child process
  // gives up the superuser's rights, which would write any file).
  bool read_only_base = false;
  // Files whose bytes afterwards are these instead of the bytes before.
  std::map<std::string, std::string> after = {};
};

// The letter finds the name, Enter chooses it and ESC leaves the chooser. The rows in which
// nothing is chosen send ESC alone.
std::vector<std::string> Pick(const std::string& letter) {
  return {letter, kKeyEnter, kKeyEsc};
}
// Puts the key lists end to end in the order given, so a script reads as the sequence of prompts
// it answers. The result holds copies and does not depend on the temporary lists.
std::vector<std::string> Join(
    std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& part : parts)
    out.insert(out.end(), part.begin(), part.end());
  return out;
}
// The console takes one string per key, so the text is split into strings of one byte each, with
// Enter to finish the input line: "d2" becomes "d", "2", Enter.
std::vector<std::string> Line(const std::string& text) {
  std::vector<std::string> out;
  for (char c : text) out.emplace_back(1, c);
  out.push_back(kKeyEnter);
  return out;
}
// Key S up to the comment: S1 benzen, P nitrobenzen, Enter for a new method,
// a reagent (the auxiliary list) or a main substance as S2.
std::vector<std::string> EntryWithReagent(const std::string& letter) {
  // Stops at the prompt for the comment, so a row goes on with Line(). The "x" asks for the
  // auxiliary list, where "k" gives kwas azotowy and "w" wodor; a row that wants a main substance
  // as S2 sends Enter in its place.
  return Join({{"s"}, Pick("b"), Pick("n"), {kKeyEnter, "x"}, Pick(letter)});
}

// The lines of the cell dump: the slot number, then the name or the
// description from the next zone (column 43) on.
std::string DumpSlot(int k, const std::string& name) {
  // Methods take two slots each, the second substrate in the odd one and its description in the
  // next. A cell of two methods therefore has slots 1 to 4, and the rows with a full cell expect
  // the number 5, the first slot past the end. An empty name leaves only padding, which Matches
  // strips.
  return PadTo("Zaw.tabl.R (2-gi surowiec): " + std::to_string(k), 42) + name;
}
std::string DumpDescription(int k, const std::string& text) {
  return PadTo("Opis (nr z tablicy R)     : " + std::to_string(k), 42) + text;
}

// The test also compares this directly with row 24 of the screen, without Matches, so it must be
// written without trailing blanks.
const std::string kMenuRow24 =
    "Wyglad bazy  Syntezy S1+?=P  Reakcje:S1+S2=? Produkty ?+?=P <ENTER> "
    "Think !";

// Builds the whole table. A row states only what differs from the good base; the fields it leaves
// out keep the defaults of Row, which mean no appended record and an unmoved base.
std::vector<Row> Rows() {
  const std::string nothing_chosen = "Zaden nie wybrany!";
  // Makes an after_startup step that moves the loaded base aside and lets `put` place something
  // else under its name, so the fault is met only when a method is appended. `put` is captured by
  // value because the step runs long after the argument given here is gone. Such rows set
  // base_kept_as to "stara_baza.txt", where the old bytes must still be found.
  const auto move_base = [](const std::function<void(const fs::path&)>& put) {
    return [put](const fs::path& dir) {
      fs::rename(dir / "reakcje.txt", dir / "stara_baza.txt");
      put(dir / "reakcje.txt");
    };
  };
  // Byte numbers in the encoding messages count from 0. The first line of Config() is 11 bytes, so
  // a NUL inserted at index 14 lies in the second line and is reported as byte 14. In the UTF-8
  // list the added first line is 10 bytes and kNames 117, so the lone last byte is number 127,
  // after eleven line ends and thus in wiersz 12. Changing the names or the limits shifts these
  // numbers.
  return {
      // Configuration.
      {"configuration missing",
       {{"CONFIG.SYN", std::nullopt}},
       {},
       Outcome::kEnds,
       {"Nie ma pliku *CONFIG.SYN*."}},
      {"configuration of 13 items",
       {{"CONFIG.SYN", Config("60,10,100,2", "Listing\r\n")}},
       {},
       Outcome::kEnds,
       {"Czytanie poza koncem pliku *CONFIG.SYN*:", "brak pozycji 14 z 14."}},
      {"main limit above the largest main code",
       {{"CONFIG.SYN", Config("1000000000,10,100,2")}},
       {},
       Outcome::kEnds,
       {"Plik *CONFIG.SYN*, pozycja 2 (liczba surowcow_glownych/produktow):",
        "*1000000000* jest poza zakresem: dozwolone od 1 do 999999999."}},
      {"reagent limit above the largest auxiliary code",
       {{"CONFIG.SYN", Config("60,1000000001,100,2")}},
       {},
       Outcome::kEnds,
       {"Plik *CONFIG.SYN*, pozycja 4 (liczba surowcow_pomocniczych):",
        "*1000000001* jest poza zakresem: dozwolone od 1 do 1000000000."}},
      {"description limit not a number",
       {{"CONFIG.SYN", Config("60,10,sto,2")}},
       {},
       Outcome::kEnds,
       {"Plik *CONFIG.SYN*, pozycja 6 (liczba opisow reakcji):",
        "*sto* nie jest liczba calkowita (dozwolone od 1 do 2147483646)."}},
      {"methods a cell beyond 32 bits",
       {{"CONFIG.SYN", Config("60,10,100,4000000000")}},
       {},
       Outcome::kEnds,
       {"Plik *CONFIG.SYN*, pozycja 8 (liczba metod synetezy S1+S2=P1):",
        "*4000000000* nie miesci sie w 32 bitach (dozwolone od 1 do "
        "1073741823)."}},
      // Substance list.
      {"substance list missing",
       {{"surowce.txt", std::nullopt}},
       {},
       Outcome::kEnds,
       {"Nie ma pliku *surowce.txt*."}},
      {"main list longer than its table",
       {{"CONFIG.SYN", Config("4,10,100,2")}},
       {},
       Outcome::kEnds,
       {"Za dluga lista surowcow glownych w pliku *surowce.txt*:",
        "nazwa nr 5 *toluen* poza tablica (indeks poza zakresem 1..4)."}},
      {"substance list without its last end mark",
       {{"surowce.txt", kNames.substr(0, kNames.size() - 20)}},
       {},
       Outcome::kEnds,
       {"Czytanie poza koncem pliku *surowce.txt*:",
        "brak znacznika konca listy *koniecpomocniczych*."}},
      {"duplicate substance names are taken",
       {{"surowce.txt", "benzen\r\n" + kNames}},
       {},
       Outcome::kGoesOn,
       {"Przeczytano 6  substratow / produktow organicznych.",
        "Wprowadzono  2  reakcji bazowych."}},
      // Bytes that are no text of the file's encoding.
      {"NUL byte in the configuration",
       {{"CONFIG.SYN", Config().insert(14, std::string(1, '\0'))}},
       {},
       Outcome::kEnds,
       {"Bledny tekst w pliku *CONFIG.SYN* (kodowanie cp437):",
        "wiersz 2, bajt nr 14 od poczatku pliku: bajt zerowy (NUL).",
        "Kodowanie plikow mozna podac opcja --encoding (cp437, cp852, "
        "mazovia, utf-8)."}},
      {"UTF-8 substance list cut inside its last character",
       {{"surowce.txt", "żółć\r\n" + kNames + "\xC5"}},
       {},
       Outcome::kEnds,
       {"Bledny tekst w pliku *surowce.txt* (kodowanie utf-8):",
        "wiersz 12, bajt nr 127 od poczatku pliku: znak UTF-8 urwany na "
        "koncu pliku."}},
      {"over-long form in a UTF-8 substance list",
       {{"surowce.txt", "żółć\r\n\xC0\xAF\r\n" + kNames}},
       {},
       Outcome::kEnds,
       {"Bledny tekst w pliku *surowce.txt* (kodowanie utf-8):",
        "wiersz 2, bajt nr 10 od poczatku pliku: nadmiarowo dluga forma "
        "znaku UTF-8."}},
      {"byte order mark inside a UTF-8 reaction base",
       {{"reakcje.txt",
         "\xEF\xBB\xBF\"benzen\",\"nitrobenzen\",\"kwas "
         "azotowy\"\r\n\"Nitrowanie, 50 °C\"\r\n█\r\n"
         "\xEF\xBB\xBF" +
             kReduction}},
       {},
       Outcome::kEnds,
       {"Bledny tekst w pliku *reakcje.txt* (kodowanie utf-8):",
        "wiersz 4, bajt nr 69 od poczatku pliku: znacznik BOM (U+FEFF) "
        "wewnatrz pliku."}},
      // Reaction base.
      {"base followed by an empty line",
       {{"reakcje.txt", kBase + "\r\n"}},
       {},
       Outcome::kGoesOn,
       {"Nienormalne zakonczenie bazy haslem **",
        "Wprowadzono  2  reakcji bazowych."}},
      {"separator that is not the block",
       {{"reakcje.txt",
         kNitration + "\"fenol\",\"anilina\",\"wodor\"\r\n\"opis\"\r\n--\r\n"}},
       {},
       Outcome::kEnds,
       {"Blad podczas ladowania bazy. Bledna struktura danych. Ostatnio "
        "sczytano:",
        "Sur1-produkt-Sur2-opis", "*fenol*anilina*wodor*opis*"}},
      {"first substrate missing from the lists",
       {{"reakcje.txt", Record("ksylen", "fenol", "wodor", "d") + kBase}},
       {},
       Outcome::kGoesOn,
       {"Nie ma surowca:*ksylen*.", "Suro1-Produkt-Suro2-Opis",
        "*ksylen*fenol*wodor*d", "Wprowadzono  2  reakcji bazowych."}},
      {"product missing from the lists",
       {{"reakcje.txt", Record("fenol", "kumen", "wodor", "d") + kBase}},
       {},
       Outcome::kGoesOn,
       {"Nie ma produktu:*kumen*.", "Suro1-Produkt-Suro2-Opis",
        "*fenol*kumen*wodor*d", "Wprowadzono  2  reakcji bazowych."}},
      {"second substrate in neither list",
       {{"reakcje.txt", Record("fenol", "anilina", "ozon", "d") + kBase}},
       {},
       Outcome::kGoesOn,
       {"Nie ma pomocnika lub surowca:*ozon*.", "Suro1-Produkt-Suro2-Opis",
        "*fenol*anilina*ozon*d", "Wprowadzono  2  reakcji bazowych."}},
      {"empty name matches no unfilled entry",
       {{"reakcje.txt", Record("", "anilina", "wodor", "d") + kBase}},
       {},
       Outcome::kGoesOn,
       {"Nie ma surowca:**.", "Suro1-Produkt-Suro2-Opis", "**anilina*wodor*d",
        "Wprowadzono  2  reakcji bazowych."}},
      {"duplicate record reported with the cell",
       {{"reakcje.txt", kBase + kNitration}},
       {"x"},
       Outcome::kGoesOn,
       {"REAKCJA JUZ BYLA !!!",
        // Zones at columns 15, 29, 43 and 57; the line wraps at column 80.
        "benzen +      kwas azotowy  ->            nitrobenzen   >Nitrowanie "
        "mieszanina n",
        "itrujaca<", DumpSlot(1, "kwas azotowy"),
        DumpDescription(2, "Nitrowanie mieszanina nitrujaca"), DumpSlot(3, ""),
        DumpDescription(4, ""), "Wprowadzono  2  reakcji bazowych."}},
      {"exchanged twins added silently",
       {{"reakcje.txt",
         kBase + Record("benzen", "anilina", "fenol", "Sprzeganie") +
             Record("fenol", "anilina", "benzen", "Sprzeganie")}},
       {},
       Outcome::kGoesOn,
       {"Wprowadzono  4  reakcji bazowych.",
        "Dodano  0  metod poprzez zamiane substratow miejscami."},
       {"REAKCJA JUZ BYLA !!!"}},
      {"cell full while loading",
       {{"reakcje.txt", kBase + Record("benzen", "nitrobenzen", "chlor", "d2") +
                            Record("benzen", "nitrobenzen", "wodor", "d3")}},
       {"x"},
       Outcome::kEnds,
       {"Skad tyle metod ?", " 5",
        "benzen +      wodor         ->            nitrobenzen   >d3<",
        DumpSlot(3, "chlor"), DumpDescription(4, "d2")}},
      {"more descriptions than configured",
       {{"CONFIG.SYN", Config("60,10,1,2")}},
       {},
       Outcome::kEnds,
       {"Za duzo opisow reakcji: opis nr 2 poza tablica opisow,",
        "indeks poza zakresem 1..1 (liczba opisow w pliku *CONFIG.SYN*)."}},
      {"reaction base missing",
       {{"reakcje.txt", std::nullopt}},
       {},
       Outcome::kEnds,
       {"Nie ma pliku *reakcje.txt*."}},
      {"reaction base empty",
       {{"reakcje.txt", ""}},
       {},
       Outcome::kEnds,
       {"Czytanie poza koncem pliku *reakcje.txt*:",
        "brak pozycji 1 z 5 w rekordzie nr 1."}},
      {"record cut off after its product (a program killed while appending)",
       {{"reakcje.txt", kNitration + "\"fenol\",\"anilina\"\r\n"}},
       {},
       Outcome::kGoesOn,
       {"Urwany ostatni rekord w pliku *reakcje.txt*, wiersz 4.",
        "Przeniesiono go do pliku *reakcje.txt.urwane*; reszta bazy "
        "wczytana."},
       {},
       {},
       nullptr,
       "reakcje.txt",
       false,
       false,
       false,
       {{"reakcje.txt", kNitration},
        {"reakcje.txt.urwane", "\"fenol\",\"anilina\"\r\n"}}},
      {"ESC while loading",
       {},
       {},
       Outcome::kQuits,
       {"Trwa czytanie, ladowanie i kontrola bazy wiedzy..."},
       {"Wprowadzanie danych zrodlowych zakonczone."},
       {},
       nullptr,
       "reakcje.txt",
       false,
       true},
      // Start picture (shown only where the console has pixels).
      {"picture missing",
       {{"patron.pcv", std::nullopt}},
       {},
       Outcome::kStartScreen,
       {"Brak pliku patron.pcv: fotografia nie bedzie pokazana."},
       {},
       {},
       nullptr,
       "reakcje.txt",
       true},
      {"picture empty",
       {{"patron.pcv", ""}},
       {},
       Outcome::kStartScreen,
       {"Plik patron.pcv jest pusty: brak fotografii."},
       {},
       {},
       nullptr,
       "reakcje.txt",
       true},
      {"picture too long",
       {{"patron.pcv", std::string(32764, '\x11')}},
       {},
       Outcome::kStartScreen,
       {"Plik patron.pcv za dlugi: pokazano tylko poczatek."},
       {},
       {},
       nullptr,
       "reakcje.txt",
       true},
      // Key S: nothing chosen, refusals, reports, and the file.
      {"nothing chosen as S1",
       {},
       {"s", kKeyEsc},
       Outcome::kGoesOn,
       {"@3,40:" + nothing_chosen, kMenuRow24}},
      {"nothing chosen as P",
       {},
       Join({{"s"}, Pick("b"), {kKeyEsc}}),
       Outcome::kGoesOn,
       {"@5,40:" + nothing_chosen}},
      {"nothing chosen as S2",
       {},
       Join({{"s"}, Pick("b"), Pick("n"), {kKeyEnter, "x", kKeyEsc}}),
       Outcome::kGoesOn,
       {"@5,40:" + nothing_chosen}},
      {"method already present is not appended",
       {},
       Join({EntryWithReagent("k"),
             Line("Nitrowanie mieszanina nitrujaca"),
             {"x"}}),
       Outcome::kGoesOn,
       {"REAKCJA JUZ BYLA !!!", DumpSlot(1, "kwas azotowy")}},
      {"cell full at the entry ends only the operation",
       {{"reakcje.txt",
         kBase + Record("benzen", "nitrobenzen", "chlor", "d2")}},
       Join({EntryWithReagent("w"), Line("trzecia"), {"x"}}),
       Outcome::kGoesOn,
       {"Skad tyle metod ?", " 5", kMenuRow24}},
      {"unquoted comma refused, quoted one written",
       {},
       Join(
           {EntryWithReagent("w"), Line("tlen, woda"), Line("\"tlen, woda\"")}),
       Outcome::kGoesOn,
       {"? tlen, woda", "Redo from start", "? \"tlen, woda\""},
       {},
       Record("benzen", "nitrobenzen", "wodor", "tlen, woda")},
      {"double quote in the comment written as an apostrophe",
       {},
       Join({EntryWithReagent("w"), Line("metoda \"B\"")}),
       Outcome::kGoesOn,
       {"? metoda \"B\""},
       {},
       Record("benzen", "nitrobenzen", "wodor", "metoda 'B'")},
      {"name with a double quote refused",
       {{"surowce.txt",
         "benzen\r\nnitrobenzen\r\nzywica \"A\"\r\n"
         "koniecsurowcowglownych\r\nwodor\r\nkoniecpomocniczych\r\n"},
        {"reakcje.txt", Record("benzen", "nitrobenzen", "wodor", "d")}},
       Join({{"s"}, Pick("b"), Pick("n"), {kKeyEnter, kKeyEnter}, Pick("z")}),
       Outcome::kGoesOn,
       {"Nazwa zawiera cudzyslow, ktorego plik bazy nie zapisze:",
        "*zywica \"A\"*", "Metoda nie zostala wprowadzona."},
       {"Podaj komentarz:"}},
      {"base without a final line end gets one first",
       {{"reakcje.txt", kBase.substr(0, kBase.size() - 2)}},
       Join({EntryWithReagent("w"), Line("nowa")}),
       Outcome::kGoesOn,
       {"? nowa"},
       {},
       "\r\n" + Record("benzen", "nitrobenzen", "wodor", "nowa")},
      {"base replaced by a folder",
       {},
       Join({EntryWithReagent("w"), Line("nowa")}),
       Outcome::kEnds,
       {"Nie mozna dopisac nowej metody do pliku *{dir}/reakcje.txt*",
        "^otwarcie pliku: to jest folder, nie plik (",
        "Metoda nie zostala zapisana w pliku."},
       {},
       {},
       move_base([](const fs::path& at) { fs::create_directory(at); }),
       "stara_baza.txt"},
      {"disk full",
       {},
       Join({EntryWithReagent("w"), Line("nowa")}),
       Outcome::kEnds,
       {"Nie mozna dopisac nowej metody do pliku *{dir}/reakcje.txt*",
        "^zapis: brak miejsca na dysku (",
        "Metoda nie zostala zapisana w pliku."},
       {},
       {},
       move_base(
           [](const fs::path& at) { fs::create_symlink("/dev/full", at); }),
       "stara_baza.txt"},
      {"read-only base",
       {},
       Join({EntryWithReagent("w"), Line("nowa")}),
       Outcome::kEnds,
       {"Nie mozna dopisac nowej metody do pliku *{dir}/reakcje.txt*",
        "^otwarcie pliku: brak prawa zapisu (",
        "Metoda nie zostala zapisana w pliku."},
       {},
       {},
       nullptr,
       "reakcje.txt",
       false,
       false,
       true},
  };
}

// Binary mode keeps line ends and bytes above 127 as they are on disk, which the comparison byte
// for byte rests on. A file that cannot be opened gives an empty string.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Screen row n is at index n - 1. Blank rows stay in as empty strings, so the positions hold.
std::vector<std::string> SplitRows(const std::string& dump) {
  std::vector<std::string> rows;
  std::stringstream in(dump);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

// `from` must not be empty: an empty text is found at every position and the loop would not end.
std::string Replace(std::string text, const std::string& from,
                    const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that itself contains `from` is
  // not replaced again.
  for (size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The screen's rows come without their trailing blanks; so does a pattern.
bool Matches(std::string pattern, const std::string& text) {
  // Compares only the beginning of the row. The rows use it where a message goes on with a part
  // they do not fix, such as what follows "brak miejsca na dysku (". Trailing blanks in such a
  // pattern count.
  if (!pattern.empty() && pattern[0] == '^')
    return text.rfind(pattern.substr(1), 0) == 0;
  // For a pattern of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so all of it is
  // erased and the pattern matches an empty row.
  pattern.erase(pattern.find_last_not_of(' ') + 1);
  return text == pattern;
}

// Each pattern is looked up on its own: neither the order of the patterns nor whether their rows
// are neighbours is checked.
bool Shows(const std::vector<std::string>& rows, const std::string& pattern) {
  // Rows and columns count from 1. "@3,40:Zaden nie wybrany!" looks at rows[2] from index 39 on,
  // and the text must reach to the end of the row, so anything shown after it makes the match
  // fail.
  if (pattern.rfind("@", 0) == 0) {
    int row = 0, col = 0;
    // The first colon ends the position, so the text after it may hold colons of its own.
    const size_t colon = pattern.find(':');
    std::sscanf(pattern.c_str(), "@%d,%d", &row, &col);
    if (row < 1 || row > static_cast<int>(rows.size())) return false;
    const std::string& text = rows[row - 1];
    // The length check comes first because substr throws when its start lies beyond the end of the
    // string, as it would on a row shorter than the column asked for.
    return text.size() >= static_cast<size_t>(col - 1) &&
           text.substr(col - 1) == pattern.substr(colon + 1);
  }
  for (const std::string& row : rows) {
    if (Matches(pattern, row)) return true;
  }
  return false;
}

// How a row ended: the script ran out (the program still waiting for a key),
// or the program ended (ProgramEnd).
struct RunResult {
  bool script_ran_out = false;
  // Status -1 stands until a ProgramEnd is caught. It is neither the 1 of kEnds nor the 0 of
  // kQuits, so a run that stopped in no known way fails the checks of every outcome.
  ProgramEnd end{-1, {}};
  std::string screen;
  // Tells whether the program took the whole script or stopped before its end.
  size_t keys_left = 0;
};

// Types the complete script first and then runs start-up and menu in one go; the run stops by an
// exception, either when a key is wanted and none is left or when the program ends itself. It
// makes no test expectations of its own, which lets RunRowAsUser call it in a child process whose
// failures gtest would not see.
RunResult RunRow(const Row& row, const fs::path& dir) {
  HeadlessConsole io;
  io.shows_pixels = row.pixels;
  Session s(io);
  s.kb.Folder = dir;
  // The start screen's key; the picture rows stop at that wait.
  if (row.outcome != Outcome::kStartScreen) io.Type(" ");
  // A key already typed when loading polls the keyboard.
  if (row.esc_while_loading) io.TypeAt(0.0, kKeyEsc);
  // These queue up behind the start screen's key, so the first of them is the first key the menu
  // gets.
  for (const std::string& key : row.keys) io.Type(key);
  RunResult result;
  try {
    RunStartup(s, FixedMemory);
    // By now the base is in memory, so a change to the folder can only affect what the menu does
    // with the files.
    if (row.after_startup) row.after_startup(dir);
    MainMenuLoop(s);
  } catch (const ScriptEnd&) {
    result.script_ran_out = true;
  } catch (const ProgramEnd& end) {
    result.end = end;
  }
  // The console lives outside the try block, so the last screen and the unused keys can still be
  // read after the exception.
  result.screen = io.screen().Dump();
  result.keys_left = io.keys_left();
  return result;
}

// The row in a child process that runs as an ordinary user; the result comes
// back through a pipe as: whether the script ran out, status, key count,
// message lines, screen.
RunResult RunRowAsUser(const Row& row, const fs::path& dir) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  // The child gets a copy of this process's memory, so it can use `row` with its functions and
  // `dir` directly; only the result has to travel back.
  const pid_t child = ::fork();
  // The child leaves through _exit on each path below. It must not return into the test loop, and
  // a normal exit would run exit handlers and flush buffered output inherited from the parent.
  if (child == 0) {
    ::close(fds[0]);
    // The group is changed first, since after setuid the process no longer has the right to change
    // it. A process that is already an ordinary user skips both calls.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(3);
    const RunResult r = RunRow(row, dir);
    // The number of message lines goes ahead of the lines themselves, so the reader knows where
    // they end and can take all the rest as the screen.
    std::string out = std::to_string(r.script_ran_out) + "\n" +
                      std::to_string(r.end.exit_status) + "\n" +
                      std::to_string(r.keys_left) + "\n" +
                      std::to_string(r.end.message_lines.size()) + "\n";
    for (const std::string& line : r.end.message_lines) out += line + "\n";
    out += r.screen;
    for (size_t at = 0; at < out.size();) {
      // A write to a pipe may take only part of the data, so the loop goes on from the first byte
      // not yet written.
      const ssize_t n = ::write(fds[1], out.data() + at, out.size() - at);
      if (n <= 0) ::_exit(4);
      at += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string in;
  char buffer[4096];
  // Reading ends only when no write end is open, hence the parent closes its own before this loop.
  // The pipe is emptied before waitpid because a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    in.append(buffer, n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Also reports a child that could not change its user (status 3) or could not write its result
  // (status 4).
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "child " << status;
  RunResult result;
  std::istringstream lines(in);
  size_t count = 0;
  lines >> result.script_ran_out >> result.end.exit_status >>
      result.keys_left >> count;
  // The extraction above stops right before the line end after the count. Without dropping it the
  // first getline would return an empty line and the messages would shift by one.
  lines.ignore(1);
  // The count is tested before getline is called, so once it reaches 0 no line of the screen is
  // consumed.
  for (std::string line; count > 0 && std::getline(lines, line); --count) {
    result.end.message_lines.push_back(line);
  }
  // Reads the remaining characters unformatted, which keeps the blanks and line ends of the
  // screen.
  result.screen.assign(std::istreambuf_iterator<char>(lines), {});
  return result;
}

// Every row goes through the same steps: write the good base, apply the row's changes, record the
// bytes, run, then check ending, screen and files. An ASSERT that fails leaves the whole test, so
// the rows after it are not run; an EXPECT lets them go on.
TEST(FailureTableTest, EveryRowShowsItsMessageEndsOrGoesOnAndKeepsTheFiles) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    BaseFolder folder;
    const fs::path& dir = folder.path();
    folder.Write("CONFIG.SYN", Config());
    folder.Write("surowce.txt", kNames);
    folder.Write("reakcje.txt", kBase);
    folder.Write("patron.pcv", std::string("\x01\xf0\x0f", 3));
    for (const auto& [name, bytes] : row.files) {
      // An empty string writes an empty file while an empty optional removes the file; the rows
      // for an empty and for a missing reaction base differ only in this.
      if (bytes) {
        folder.Write(name, *bytes);
      } else {
        fs::remove(dir / name);
      }
    }
    // Taken after the row's changes and before the run, so it holds the files as the program finds
    // them. A file that the program creates is not in here and is checked only if the row names it
    // in `after`.
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::directory_iterator(dir)) {
      before[entry.path().filename().string()] = Bytes(entry.path());
    }
    // The folder's mode lets the child's other user enter it and read the files, but not create
    // any there.
    if (row.read_only_base) {
      ::chmod((dir / "reakcje.txt").c_str(), 0444);
      ::chmod(dir.c_str(), 0755);
    }

    const RunResult run =
        row.read_only_base ? RunRowAsUser(row, dir) : RunRow(row, dir);
    const std::vector<std::string> rows = SplitRows(run.screen);

    switch (row.outcome) {
      case Outcome::kGoesOn:
        EXPECT_TRUE(run.script_ran_out) << run.screen;
        EXPECT_EQ(run.keys_left, 0u);
        // Guards the access to rows[23], which is screen row 24.
        ASSERT_GE(rows.size(), 24u) << run.screen;
        EXPECT_EQ(rows[23], kMenuRow24) << run.screen;
        break;
      case Outcome::kEnds:
        EXPECT_FALSE(run.script_ran_out) << run.screen;
        EXPECT_EQ(run.end.exit_status, 1) << run.screen;
        ASSERT_FALSE(run.end.message_lines.empty()) << run.screen;
        // Ties the first pattern to the message the program ended with; the screen checks further
        // down cover it and the other patterns as displayed text.
        EXPECT_TRUE(Matches(Replace(row.shown.front(), "{dir}", dir.string()),
                            run.end.message_lines.front()))
            << run.end.message_lines.front();
        break;
      case Outcome::kQuits:
        EXPECT_FALSE(run.script_ran_out) << run.screen;
        EXPECT_EQ(run.end.exit_status, 0);
        EXPECT_TRUE(run.end.message_lines.empty());
        // The start screen's key and the ESC were taken, but none of the row's own keys, so the
        // program did not reach the menu.
        EXPECT_EQ(run.keys_left, row.keys.size());
        break;
      case Outcome::kStartScreen:
        // No key was typed for this outcome, so the script runs out at the first wait, and the
        // prompt checked next shows that this wait is the start screen.
        EXPECT_TRUE(run.script_ran_out) << run.screen;
        EXPECT_TRUE(
            Shows(rows, "                      Wcisnij dowolny klawisz."));
        break;
    }
    for (const std::string& pattern : row.shown) {
      EXPECT_TRUE(Shows(rows, Replace(pattern, "{dir}", dir.string())))
          << "not shown: " << pattern << "\n"
          << run.screen;
    }
    for (const std::string& pattern : row.not_shown) {
      EXPECT_FALSE(Shows(rows, pattern)) << "shown: " << pattern << "\n"
                                         << run.screen;
    }

    // The data files: as before, but for the one record appended.
    for (const auto& [name, bytes] : row.after) {
      EXPECT_EQ(Bytes(dir / name), bytes) << name;
    }
    for (const auto& [name, bytes] : before) {
      // Files listed in `after` were compared above with bytes of their own; comparing them with
      // their old bytes too would fail, as with a base whose cut-off record was moved out.
      if (row.after.count(name) != 0) continue;
      const std::string now_at =
          name == "reakcje.txt" ? row.base_kept_as : name;
      // Only the reaction base may grow. For the base without a final line end the appended text
      // starts with that line end, so old bytes plus appended text is still the exact result; with
      // nothing appended the file must be unchanged.
      const std::string expected =
          name == "reakcje.txt" ? bytes + row.appended : bytes;
      EXPECT_EQ(Bytes(dir / now_at), expected) << name;
    }
  }
}

}  // namespace
}  // namespace kompendium
