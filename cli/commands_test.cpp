// The command line as a script sees it: check on broken bases, add with its
// duplicate rule and its lock, the exit statuses and one-line messages of
// bad input, and every JSON answer against docs/cli-schema.json.
#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <thread>

#include "cli/cli_test_support.h"
#include "platform/memory_info.h"
#include "platform/system_error_text.h"

namespace kompendium {
namespace {

using cli_testing::JsonOf;
using cli_testing::ReadAll;
using cli_testing::RunProgram;
using cli_testing::Scratch;
using Json = nlohmann::json;

const char kConfig[] =
    "MaxMain,6\r\nMaxAux,2\r\nMaxDescriptions,20\r\nMetody,2\r\n"
    "Baza,baza.txt\r\nSurowce,lista.txt\r\nListing,T\r\n";
// Each list ends at its own marker line. A to D are main names, and x, after the first marker, is
// the one auxiliary name.
const char kLists[] =
    "A\r\nB\r\nC\r\nD\r\nkoniecsurowcowglownych\r\nx\r\n"
    "koniecpomocniczych\r\n";

std::string Record(const std::string& s1, const std::string& p,
                   const std::string& s2, const std::string& d) {
  return "\"" + s1 + "\",\"" + p + "\",\"" + s2 + "\"\r\n\"" + d +
         "\"\r\n\xDB\r\n";
}

TEST(CheckCommandTest, ListsEveryPlantedProblemWithItsLine) {
  Scratch base;
  base.Write("CONFIG.SYN", kConfig);
  base.Write("lista.txt",
             "A\r\nB\r\nC\r\nA\r\nD\r\nkoniecsurowcowglownych\r\nx\r\n"
             "koniecpomocniczych\r\n");
  base.Write("baza.txt",
             Record("A", "B", "x", "jeden") +      // line 1
                 Record("A", "Q", "x", "dwa") +    // 4: unknown product
                 Record("A", "B", "x", "jeden") +  // 7: duplicate
                 "\"A\",\"C\",\"x\"\r\n\"bad\"\r\n#\r\n" +  // 10: separator
                 Record("A", "B", "x", "trzy") +            // 13: cell now full
                 Record("A", "B", "x", "cztery") +  // 16: a third method
                 "koniec\r\n");                     // 19: abnormal end
  const cli_testing::Run run =
      RunProgram({"check", "--base", base.path().string()});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out,
            "lista.txt:4: uwaga: Nazwa *A* jest juz na liscie (linia 1); kazde "
            "wyszukanie znajdzie tamta.\n"
            "baza.txt:4: uwaga: Nie ma produktu:*Q*.\n"
            "baza.txt:7: uwaga: REAKCJA JUZ BYLA !!! (linia 1); rekord "
            "zostanie pominiety.\n"
            "baza.txt:10: blad: Blad podczas ladowania bazy. Bledna struktura "
            "danych. Ostatnio sczytano: Sur1-produkt-Sur2-opis *A*C*x*bad*\n"
            "baza.txt:16: blad: Skad tyle metod ? Komorka *A* -> *B* ma juz 2 "
            "metod.\n"
            "baza.txt:19: uwaga: Nienormalne zakonczenie bazy haslem *koniec*\n"
            "baza.txt:1: uwaga: Komorka *A* -> *B* jest pelna (2 metod): "
            "kolejna metoda zatrzyma program (Skad tyle metod ?).\n");
}

TEST(CheckCommandTest, ReportsWhatStopsLoadingBeforeTheRecords) {
  using namespace std::string_literals;
  struct Case {
    const char* config;
    // A std::string, because one case holds a NUL byte, at which a plain C string would end.
    std::string lists;
    const char* expected;
  };
  const Case cases[] = {
      {"MaxMain,6\r\nMaxAux,2\r\nMaxDescriptions,zero\r\n", kLists,
       "CONFIG.SYN:3: blad: Plik *CONFIG.SYN*, pozycja 6 (liczba opisow "
       "reakcji): *zero* nie jest liczba calkowita (dozwolone od 1 do "
       "2147483646).\n"},
      {kConfig, "A\r\nB\r\nkoniecsurowcowglownych\r\nx\r\n",
       "lista.txt:5: blad: Czytanie poza koncem pliku *lista.txt*: brak "
       "znacznika konca listy *koniecpomocniczych*.\n"},
      {"MaxMain,1\r\nMaxAux,2\r\nMaxDescriptions,20\r\nMetody,2\r\n"
       "Baza,baza.txt\r\nSurowce,brak.txt\r\nListing,T\r\n",
       kLists, "CONFIG.SYN:6: blad: Nie ma pliku *brak.txt*.\n"},
      // Text that cannot be read: at the line of the file that holds it.
      {kConfig,
       "A\r\nB\r\nC\0\r\nkoniecsurowcowglownych\r\nx\r\n"
       "koniecpomocniczych\r\n"s,
       "lista.txt:3: blad: Bledny tekst w pliku *lista.txt* (kodowanie "
       "cp437): wiersz 3, bajt nr 7 od poczatku pliku: bajt zerowy (NUL). "
       "Kodowanie plikow mozna podac opcja --encoding (cp437, cp852, "
       "mazovia, utf-8).\n"},
  };
  for (const Case& c : cases) {
    Scratch base;
    base.Write("CONFIG.SYN", c.config);
    base.Write("lista.txt", c.lists);
    base.Write("baza.txt", Record("A", "B", "x", "jeden"));
    const cli_testing::Run run =
        RunProgram({"check", "--base", base.path().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, c.expected);
  }
}

TEST(CheckCommandTest, TellsWhatTheEndOfTheBaseHolds) {
  struct Case {
    std::string base;
    int status;
    const char* expected;
  };
  // The 23 bytes behind the mark are one whole record: 13 for the names with their line end, 7 for
  // the description, 3 for the separator. With nothing behind the mark there is nothing to report.
  // Only the empty base, which has no record to load, counts as an error here; the torn ends are
  // status 0.
  const Case cases[] = {
      {Record("A", "B", "x", "jeden") + "\"A\",\"C\"", 0,
       "baza.txt:4: uwaga: Urwany ostatni rekord w pliku *baza.txt*, wiersz "
       "4; przy starcie zostanie przeniesiony do pliku bocznego.\n"},
      {"", 1,
       "baza.txt:1: blad: Czytanie poza koncem pliku *baza.txt*: brak "
       "pozycji 1 z 5 w rekordzie nr 1.\n"},
      // Torn with no record before it: it stays, or the file would be
      // empty.
      {"\"A\",\"C\"", 0,
       "baza.txt:1: uwaga: Urwany ostatni rekord w pliku *baza.txt*, wiersz "
       "1; zostaje w pliku, ktory bez niego bylby pusty.\n"},
      // The old end-of-file mark: what lies behind it is not read.
      {Record("A", "B", "x", "jeden") + "\x1A" + Record("A", "C", "x", "dwa"),
       0,
       "baza.txt:4: uwaga: Znak konca pliku (kod 26) w wierszu 4; dalszych "
       "23 bajtow pliku program nie czyta.\n"},
      {Record("A", "B", "x", "jeden") + "\x1A", 0, ""},
      // UTF-8, cut inside the separator's character.
      {"\"A\",\"B\",\"x\"\r\n\"\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\"\r\n"
       "\xE2\x96\x88\r\n\"A\",\"C\",\"x\"\r\n\"dwa\"\r\n\xE2\x96",
       0,
       "baza.txt:4: uwaga: Urwany ostatni rekord w pliku *baza.txt*, wiersz "
       "4; przy starcie zostanie przeniesiony do pliku bocznego.\n"},
  };
  for (const Case& c : cases) {
    Scratch base;
    base.Write("CONFIG.SYN", kConfig);
    base.Write("lista.txt", kLists);
    base.Write("baza.txt", c.base);
    const cli_testing::Run run =
        RunProgram({"check", "--base", base.path().string()});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.expected);
    // The check only reads: the torn bytes stay where they are.
    EXPECT_EQ(ReadAll(base.path() / "baza.txt"), c.base);
  }
}

// Guards the data kept in the source tree: a name missing from the lists, a repeated record or a
// full cell brought in by an edit would be printed and fail here.
TEST(CheckCommandTest, FindsNothingInTheBundledBases) {
  for (const auto& base :
       {cli_testing::BundledBase(), cli_testing::YeastBase()}) {
    const cli_testing::Run run = RunProgram({"check", "--base", base.string()});
    EXPECT_EQ(run.status, 0) << base;
    EXPECT_EQ(run.out, "") << base;
    EXPECT_EQ(run.err, "") << base;
  }
}

// A fresh base with the one method A + x -> B, for tests that change the file, so that none sees
// what another has appended.
struct AddBase {
  Scratch folder;
  AddBase() {
    folder.Write("CONFIG.SYN", kConfig);
    folder.Write("lista.txt", kLists);
    folder.Write("baza.txt", Record("A", "B", "x", "jeden"));
  }
  std::string Base() const { return folder.path().string(); }
  std::string File() const { return ReadAll(folder.path() / "baza.txt"); }
};

// The comma in the description checks that it stays one field. The record is written as A, D, C,
// with the product between the substrates.
TEST(AddCommandTest, AppendsANewMethodOnceAndReportsTheSecondAddAsPresent) {
  AddBase base;
  const std::string before = base.File();
  const cli_testing::Run first = RunProgram(
      {"add", "A", "C", "D", "z, przecinkiem", "--base", base.Base()});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "Dodano metode: A+C->D\n");
  const cli_testing::Run second = RunProgram(
      {"add", "A", "C", "D", "z, przecinkiem", "--base", base.Base()});
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.out, "REAKCJA JUZ BYLA !!! A+C->D\n");
  EXPECT_EQ(base.File(), before + Record("A", "D", "C", "z, przecinkiem"));
  // The new method is a method of the base from now on.
  const cli_testing::Run listed =
      RunProgram({"methods", "--product", "D", "--base", base.Base()});
  // One stored record is listed both ways round, because both substrates are main substances;
  // methods with the auxiliary x are listed once in the tests below.
  EXPECT_EQ(listed.out, "A+C->D\tz, przecinkiem\nC+A->D\tz, przecinkiem\n");
}

// `--base baza`, typed in the folder that holds the base's folder: the
// folder is relative to where the program runs, and every file of the base
// is found in it, the one appended to as well.
TEST(AddCommandTest, ABaseNamedByARelativeFolderIsReadAndAppendedTo) {
  AddBase base;
  const std::filesystem::path before_cwd = std::filesystem::current_path();
  // The program started below inherits this folder. It belongs to the whole process, so it is put
  // back before anything is checked, and later tests start where they expect to.
  std::filesystem::current_path(base.folder.path().parent_path());
  const std::string relative = base.folder.path().filename().string();
  const std::string before = base.File();
  const cli_testing::Run added =
      RunProgram({"add", "A", "C", "D", "nowa", "--base", relative});
  const cli_testing::Run listed =
      RunProgram({"methods", "--product", "D", "--base", relative});
  const cli_testing::Run checked = RunProgram({"check", "--base", relative});
  std::filesystem::current_path(before_cwd);
  EXPECT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(base.File(), before + Record("A", "D", "C", "nowa"));
  EXPECT_EQ(listed.out, "A+C->D\tnowa\nC+A->D\tnowa\n") << listed.err;
  EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
}

// A query that moves a torn last record aside, and an add that moves bytes
// after the last whole record, say so on stderr; the answer is as ever.
TEST(AddCommandTest, CommandsSayWhatTheyMoveAsideOnStderr) {
  AddBase base;
  const std::string whole = base.File();
  base.folder.Write("baza.txt", whole + "\"A\",\"C\"");
  const cli_testing::Run stats = RunProgram({"stats", "--base", base.Base()});
  EXPECT_EQ(stats.status, 0);
  EXPECT_EQ(stats.out.substr(0, 7), "A\t1\t1\t0") << stats.out;
  EXPECT_EQ(stats.err,
            "kompendium: Urwany ostatni rekord w pliku *baza.txt*, wiersz 4. "
            "Przeniesiono go do pliku *baza.txt.urwane*; reszta bazy "
            "wczytana.\n");
  EXPECT_EQ(base.File(), whole);

  // A lone line end after the last separator is no record, yet a new one must start right behind a
  // whole one; so add moves the two bytes aside first, and the file ends up as whole plus the new
  // record.
  base.folder.Write("baza.txt", whole + "\r\n");
  const cli_testing::Run added =
      RunProgram({"add", "A", "C", "D", "nowa", "--base", base.Base()});
  EXPECT_EQ(added.status, 0);
  EXPECT_EQ(added.out, "Dodano metode: A+C->D\n");
  EXPECT_EQ(added.err,
            "kompendium: Niepelny koniec pliku bazy od wiersza 4 przeniesiono "
            "do pliku *baza.txt.urwane*.\n");
  EXPECT_EQ(base.File(), whole + Record("A", "D", "C", "nowa"));
}

TEST(AddCommandTest, RefusesWhatWouldBreakTheBaseAndWritesNothing) {
  AddBase base;
  // Fills the cell A -> B with its second method. An ASSERT, since without that method the first
  // case below would be accepted and change the file.
  ASSERT_EQ(
      RunProgram({"add", "A", "x", "B", "dwa", "--base", base.Base()}).status,
      0);
  const std::string before = base.File();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"add", "A", "x", "B", "trzy"},
       "kompendium: Skad tyle metod ? Komorka *A* -> *B* (albo jej zamiana) "
       "ma juz 2 metod; metoda nie zostala zapisana.\n"},
      {{"add", "A", "x", "Q", "trzy"},
       "kompendium: Nie ma substancji *Q* (produkt).\n"},
      {{"add", "A", "x", "C", "dwie\nlinie"},
       "kompendium: Opis zawiera znak konca linii; plik bazy zapisuje opis "
       "w jednej linii.\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--base", base.Base()});
    const cli_testing::Run run = RunProgram(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(base.File(), before);
}

// Whether the two programs overlap is a matter of timing, so the race is run five times, each on a
// new base.
TEST(AddCommandTest, TwoAddsAtOnceBothLand) {
  for (int round = 0; round < 5; ++round) {
    AddBase base;
    cli_testing::Run one, two, same_a, same_b;
    {
      std::thread a([&] {
        one = RunProgram(
            {"add", "A", "C", "D", "pierwsza", "--base", base.Base()});
      });
      std::thread b([&] {
        two =
            RunProgram({"add", "B", "x", "C", "druga", "--base", base.Base()});
      });
      a.join();
      b.join();
    }
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(two.status, 0) << two.err;
    {
      // The same method twice: the add that comes second must see the other's record, or both
      // would append it.
      std::thread a([&] {
        same_a = RunProgram(
            {"add", "D", "x", "A", "ta sama", "--base", base.Base()});
      });
      std::thread b([&] {
        same_b = RunProgram(
            {"add", "D", "x", "A", "ta sama", "--base", base.Base()});
      });
      a.join();
      b.join();
    }
    // Exactly one of two equal adds stores the method.
    EXPECT_EQ(same_a.status + same_b.status, 1);
    const std::string file = base.File();
    for (const std::string& record :
         {Record("A", "D", "C", "pierwsza"), Record("B", "C", "x", "druga"),
          Record("D", "A", "x", "ta sama")}) {
      // Each record must be there in one piece and once: writes mixed into each other would make
      // the first search fail, a double one the second.
      const size_t at = file.find(record);
      EXPECT_NE(at, std::string::npos) << record;
      EXPECT_EQ(file.find(record, at + 1), std::string::npos) << record;
    }
    EXPECT_EQ(RunProgram({"check", "--base", base.Base()}).out, "");
  }
}

TEST(CommandLineTest, BadInputIsOneLineOnStderrWithStatus2AndNoAnswer) {
  const std::string data = cli_testing::BundledBase().string();
  Scratch empty;
  const std::vector<std::vector<std::string>> cases = {
      {"route", "benzen"},                           // TO missing
      {"route", "benzen", "fenol", "--colour"},      // unknown option
      {"route", "benzen", "nic-takiego", "--json"},  // no such name
      {"route", "kwas", "fenol", "--json"},          // ambiguous
      {"route", "benzen", "fenol", "--max-steps", "8", "--json"},
      {"routes", "benzen", "fenol", "--depth", "0", "--json"},
      {"routes", "benzen", "fenol", "--depth", "10", "--json"},
      {"routes", "benzen", "fenol", "--json"},  // no --depth
      {"methods", "--json"},                    // no query
      {"methods", "--product", "fenol", "--substrate", "fenol"},
      {"route", "benzen", "fenol", "--json", "--dot"},
      {"stats", "--json", "--base", empty.path().string()},  // no base
      {"nosuchcommand"},
  };
  for (std::vector<std::string> args : cases) {
    // Calls without a --base of their own get the bundled one, so that a missing base is not what
    // stops them. args is a copy, so adding to it leaves the table as it is.
    const bool has_base =
        std::find(args.begin(), args.end(), "--base") != args.end();
    if (!has_base) args.insert(args.end(), {"--base", data});
    const cli_testing::Run run = RunProgram(args);
    SCOPED_TRACE(args.at(0) + " " + (args.size() > 1 ? args[1] : ""));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("kompendium: ", 0), 0u) << run.err;
    // By now every call has at least three words, so args[1] exists even for nosuchcommand, where
    // it is --base. The ambiguous kwas is let off the next test because its candidates follow the
    // message on lines of their own.
    const bool ambiguous = args[1] == "kwas";
    if (!ambiguous) {
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
  }
  // An ambiguous name lists its candidates after the message.
  const cli_testing::Run run =
      RunProgram({"route", "salicyl", "fenol", "--base", data});
  EXPECT_EQ(run.err,
            "kompendium: Nazwa *salicyl* (surowiec_1) pasuje do 8 substancji:\n"
            "  aldehyd salicylowy\n  alkohol salicylowy\n"
            "  kwas acetylosalicylowy\n  kwas salicylowy\n  salicylamid\n"
            "  salicylan etylu\n  salicylan fenylu\n  salicylan metylu\n");
}

// An answer that never reached its reader is no success, whatever the
// command did: the message says why, with status 2.
TEST(CommandLineTest, AnAnswerThatCannotBeWrittenIsAFailure) {
  const std::string data = cli_testing::BundledBase().string();
  Scratch scratch;
  const std::filesystem::path err = scratch.path() / "stderr";
  // /dev/full can be opened but fails the write with ENOSPC. The last two calls are answered by
  // the parser itself; they go through the same writing and must fail too.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{
           {"stats", "--base", data},
           {"stats", "--base", data, "--json"},
           {"route", "fenol", "chlorobenzen", "--base", data, "--dot"},
           {"find", "fenol", "--base", data},
           {"--version"},
           {"route", "--help"}}) {
    // Not RunShell, which would read stdout through its pipe; CommandText has already sent stderr
    // to the file, so adding the second redirection is enough.
    const int status = std::system(
        (cli_testing::CommandText(args, err) + " >/dev/full").c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << args[0];
    EXPECT_EQ(ReadAll(err), "kompendium: Nie mozna wypisac odpowiedzi: " +
                                SystemErrorText(ENOSPC) + ".\n")
        << args[0];
  }
}

// A base in code page 852 is read as the menu reads it with --encoding,
// by the queries and by check alike.
TEST(CommandLineTest, CommandsReadTheBaseInTheEncodingGiven) {
  Scratch base;
  base.Write("CONFIG.SYN", kConfig);
  // The same four letters as utf8 below, here as the bytes of code page 852. The separator 0xDB
  // that Record writes is the full block in both code pages, so the record ends where it should.
  const std::string zolc = "\xbe\xa2\x88\x86";  // "zolc", Polish letters
  base.Write("lista.txt", "A\r\n" + zolc +
                              "\r\nkoniecsurowcowglownych\r\nx\r\n"
                              "koniecpomocniczych\r\n");
  base.Write("baza.txt", Record("A", zolc, "x", "opis " + zolc));
  const std::string utf8 = "\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87";
  const std::string folder = base.path().string();
  const cli_testing::Run read = RunProgram(
      {"methods", "--product", utf8, "--base", folder, "--encoding=cp852"});
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(read.out, "A+x->" + utf8 + "\topis " + utf8 + "\n");
  const cli_testing::Run check =
      RunProgram({"check", "--base", folder, "--encoding", "CP852"});
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_EQ(check.out, "");
  // Without the option the bytes are code page 437's.
  EXPECT_EQ(RunProgram({"methods", "--product", utf8, "--base", folder}).status,
            2);
  const cli_testing::Run unknown =
      RunProgram({"stats", "--base", folder, "--encoding=koi8"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "kompendium: --encoding: unknown encoding: koi8\n");
}

// A configuration whose tables cannot fit in the memory left is refused
// before any table is made, as at start-up and in the same words.
TEST(CommandLineTest, RefusesABaseWhoseTablesCannotFit) {
  // The tables of these limits take some 160 GB.
  if (MeasureFreeMemory().tables_bytes > (int64_t{200} << 30)) {
    GTEST_SKIP() << "a machine with room for them";
  }
  Scratch base;
  // The numbers must pass the range checks (MaxDescriptions is at the top of its range,
  // 2147483646), so that the memory is what refuses the base and not the reading of the
  // configuration.
  base.Write("CONFIG.SYN",
             "MaxMain,999999999\r\nMaxAux,1000000000\r\n"
             "MaxDescriptions,2147483646\r\nMetody,2\r\nBaza,baza.txt\r\n"
             "Surowce,lista.txt\r\nListing,T\r\n");
  base.Write("lista.txt", kLists);
  base.Write("baza.txt", Record("A", "B", "x", "jeden"));
  const cli_testing::Run run =
      RunProgram({"stats", "--base", base.path().string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("kompendium: baza *" + base.path().string() +
                              "*: Za malo pamieci na tablice bazy wiedzy: "
                              "potrzeba co najmniej ",
                          0),
            0u)
      << run.err;
  EXPECT_NE(run.err.find("(liczba surowcow_glownych/produktow): *999999999* "
                         "wymaga "),
            std::string::npos)
      << run.err;
  // The check says the same as its one finding, at the line of the value
  // whose tables take the most.
  const cli_testing::Run check =
      RunProgram({"check", "--base", base.path().string()});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(
      check.out.rfind("CONFIG.SYN:1: blad: Za malo pamieci na tablice", 0), 0u)
      << check.out;
  EXPECT_EQ(check.out.find('\n'), check.out.size() - 1) << check.out;
}

// The screen shows the cell at fault; a command names the record.
TEST(CommandLineTest, ARecordThatStopsTheLoadingIsNamedByItsLine) {
  struct Case {
    const char* config;
    const char* message;
  };
  // Three methods for one cell, stopped by a different limit each time. With Metody,2 the cell is
  // full at the third; with Metody,4 it has room, but MaxDescriptions,2 has none for description
  // 3.
  const Case cases[] = {
      {kConfig, "Skad tyle metod ?  5 "},
      {"MaxMain,6\r\nMaxAux,2\r\nMaxDescriptions,2\r\nMetody,4\r\n"
       "Baza,baza.txt\r\nSurowce,lista.txt\r\nListing,T\r\n",
       "Za duzo opisow reakcji: opis nr 3 poza tablica opisow, indeks poza "
       "zakresem 1..2 (liczba opisow w pliku *CONFIG.SYN*)."},
  };
  for (const Case& c : cases) {
    Scratch base;
    base.Write("CONFIG.SYN", c.config);
    base.Write("lista.txt", kLists);
    base.Write("baza.txt", Record("A", "B", "x", "jeden") +
                               Record("A", "B", "x", "dwa") +
                               Record("A", "B", "x", "trzy"));
    const cli_testing::Run run =
        RunProgram({"stats", "--base", base.path().string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "kompendium: baza *" + base.path().string() +
                           "*: " + c.message +
                           " Rekord w pliku *baza.txt*, wiersz 7.\n");
  }
}

TEST(CommandLineTest, NamesAreFoundByFoldedUniqueSubstrings) {
  Scratch base;
  base.Write("CONFIG.SYN", kConfig);
  // The first name is Żółć and the second kwas łój, in UTF-8. Żółć and Zolc fold to the same text,
  // and D folded is a part of Dwa, so an exact name, a whole folded name and a mere part can be
  // told apart.
  base.Write("lista.txt",
             "\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87\r\nkwas \xC5\x82\xC3\xB3j\r\n"
             "Zolc\r\nD\r\nDwa\r\nkoniecsurowcowglownych\r\nx\r\n"
             "koniecpomocniczych\r\n");
  base.Write("baza.txt", Record("D", "Zolc", "x", "jeden"));
  // Exact first: "Zolc" is a name of its own, although "Żółć" folds to it.
  EXPECT_EQ(RunProgram({"methods", "--product", "Zolc", "--base",
                        base.path().string()})
                .out,
            "D+x->Zolc\tjeden\n");
  // Then the whole of one name folded: "d" is "D", though part of "Dwa";
  // "ZOLC" is the whole of two names, so both are listed.
  EXPECT_EQ(RunProgram(
                {"methods", "--substrate", "d", "--base", base.path().string()})
                .out,
            "D+x->Zolc\tjeden\n");
  const cli_testing::Run two = RunProgram(
      {"methods", "--product", "ZOLC", "--base", base.path().string()});
  EXPECT_EQ(two.status, 2);
  EXPECT_EQ(two.err,
            "kompendium: Nazwa *ZOLC* (produkt) pasuje do 2 substancji:\n"
            "  \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87\n  Zolc\n");
  EXPECT_EQ(RunProgram({"find", "ZOL", "--base", base.path().string()}).out,
            "\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87\nZolc\n");
  // The text typed is ŁOJ and the name has łój: both sides are folded, so capitals and diacritics
  // may differ on either.
  EXPECT_EQ(
      RunProgram({"find", "\xC5\x81OJ", "--base", base.path().string()}).out,
      "kwas \xC5\x82\xC3\xB3j\n");
  EXPECT_EQ(RunProgram({"find", "nic", "--base", base.path().string()}).status,
            1);
  // An auxiliary reagent where a main substance must stand is said to be
  // one.
  EXPECT_EQ(
      RunProgram({"methods", "--product", "x", "--base", base.path().string()})
          .err,
      "kompendium: Nie ma substancji *x* (produkt); *x* to surowiec "
      "pomocniczy.\n");
}

// A --block value whose names hold commas is cut where its three parts are
// names: exactly, else each the whole of one name with case and diacritics
// ignored, as FROM and TO are found.
TEST(CommandLineTest, BlockNamesWithCommasAreFoundInAnyCase) {
  Scratch base;
  base.Write("CONFIG.SYN", kConfig);
  base.Write("lista.txt",
             "\"kwas 2,3-dihydroksy\"\r\nfenol\r\nkoniecsurowcowglownych\r\n"
             "woda\r\nkoniecpomocniczych\r\n");
  // The only method of the base, so blocking it leaves no route from one to the other and the
  // status is 1.
  base.Write("baza.txt", Record("kwas 2,3-dihydroksy", "fenol", "woda", "a"));
  // The value has three commas and so four pieces, and only one way of joining them gives three
  // known names: the first two pieces belong together. The last case fails because wod is just a
  // part of woda; parts are accepted for FROM and TO, but not here.
  const struct {
    const char* block;
    int status;  // 1: blocked, no route left; 2: refused
  } cases[] = {
      {"kwas 2,3-dihydroksy,fenol,woda", 1},
      {"KWAS 2,3-DIHYDROKSY,Fenol,WODA", 1},
      {"kwas 2,3-dihydroksy,fenol,wod", 2},
  };
  for (const auto& c : cases) {
    const cli_testing::Run run =
        RunProgram({"route", "kwas 2,3-dihydroksy", "fenol", "--block", c.block,
                    "--base", base.path().string()});
    EXPECT_EQ(run.status, c.status) << c.block << ": " << run.err;
  }
}

// Names and descriptions come from the base's files: their control
// characters reach no terminal through an answer or a message, and a tab
// in a description does not make a field of its own.
TEST(CommandLineTest, ControlCharactersOfTheBaseReachNoTerminal) {
  Scratch base;
  base.Write("CONFIG.SYN", kConfig);
  // The first name holds ESC ] 0; and BEL, the sequence that sets a terminal's title, and the
  // second U+009B, a one-character form of ESC [.
  base.Write("lista.txt",
             "A\x1B]0;tytul\x07\r\nB\xC2\x9B\r\nkoniecsurowcowglownych\r\n"
             "x\r\nkoniecpomocniczych\r\n");
  // In UTF-8, as the list is: the separator is U+2588.
  base.Write("baza.txt",
             "\"A\x1B]0;tytul\x07\",\"B\xC2\x9B\",\"x\"\r\n"
             "\"\x1B[2Jraz\tdwa\"\r\n\xE2\x96\x88\r\n");
  // Each control character becomes one question mark, U+009B too, though it is two bytes. In the
  // search answer the tab between method and description stays, while the tab inside the
  // description turns into a space.
  const struct {
    std::vector<std::string> args;
    const char* out;
    const char* err;
  } cases[] = {
      {{"find", "tytul"}, "A?]0;tytul?\n", ""},
      {{"search", "raz"}, "A?]0;tytul?+x=B?\t?[2Jraz dwa\n", ""},
      {{"methods", "--product", "C"},
       "",
       "kompendium: Nie ma substancji *C* (produkt).\n"},
      {{"methods", "--product", ""},
       "",
       "kompendium: Nazwa ** (produkt) pasuje do 2 substancji:\n"
       "  A?]0;tytul?\n  B?\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--base", base.path().string()});
    const cli_testing::Run run = RunProgram(args);
    EXPECT_EQ(run.out, c.out) << args[0];
    EXPECT_EQ(run.err, c.err) << args[0];
  }
  // JSON keeps the text as it is, escaped as JSON escapes it, DEL and the
  // C1 controls as well.
  const Json j = JsonOf(
      RunProgram({"find", "tytul", "--json", "--base", base.path().string()}));
  EXPECT_EQ(j["names"][0]["name"], "A\x1B]0;tytul\x07") << j.dump();
  const cli_testing::Run c1 =
      RunProgram({"find", "B", "--json", "--base", base.path().string()});
  EXPECT_EQ(JsonOf(c1)["names"][0]["name"], "B\xC2\x9B") << c1.out;
  // Looks at the raw output: the escape is six plain characters, so no control character is sent
  // although the parsed name above holds one.
  EXPECT_NE(c1.out.find("\"B\\u009b\""), std::string::npos) << c1.out;
}

// A name holding DEL and C1 controls comes back from --json as it is.
TEST(CommandLineTest, JsonKeepsDeleteAndC1Controls) {
  Scratch base;
  base.Write("CONFIG.SYN", kConfig);
  // DEL, U+0085 and U+009F, the last of the C1 range. The x after each is also what ends the
  // hexadecimal escape; a letter from a to f would be taken into it.
  base.Write("lista.txt",
             "del\x7fx\r\nnel\xc2\x85x\r\ncsi\xc2\x9fx\r\n"
             "koniecsurowcowglownych\r\nr\r\nkoniecpomocniczych\r\n");
  // In UTF-8, as the list is: the separator is U+2588.
  base.Write(
      "baza.txt",
      "\"del\x7fx\",\"nel\xc2\x85x\",\"r\"\r\n\"d\x7f\"\r\n\xE2\x96\x88\r\n");
  const cli_testing::Run find =
      RunProgram({"find", "x", "--base", base.path().string(), "--json"});
  ASSERT_EQ(find.status, 0) << find.err;
  const Json j = JsonOf(find);
  ASSERT_EQ(j["names"].size(), 3u);
  EXPECT_EQ(j["names"][0]["name"], "del\x7fx");
  EXPECT_EQ(j["names"][1]["name"], "nel\xc2\x85x");
  EXPECT_EQ(j["names"][2]["name"], "csi\xc2\x9fx");
  const Json methods =
      JsonOf(RunProgram({"methods", "--product", "nel\xc2\x85x", "--base",
                         base.path().string(), "--json"}));
  EXPECT_EQ(methods.at("methods").at(0).at("description"), "d\x7f")
      << methods.dump();
}

TEST(CommandLineTest, EveryJsonAnswerFollowsTheSchema) {
  const std::string data = cli_testing::BundledBase().string();
  const std::string yeast = cli_testing::YeastBase().string();
  AddBase added;
  const std::vector<std::vector<std::string>> calls = {
      {"route", "benzen", "kwas acetylosalicylowy", "--base", data},
      {"route", "benzen", "kwas acetylosalicylowy", "--block",
       "fenol,kwas salicylowy,dwutlenek wegla", "--base", data},
      {"route", "kwas acetylosalicylowy", "benzen", "--base", data},
      {"routes", "D-glucose", "ethanol", "--depth", "8", "--limit", "5",
       "--base", yeast},
      {"methods", "--product", "fenol", "--base", data},
      {"methods", "--substrate", "fenol", "--base", data},
      {"methods", "--pair", "fenol", "dwutlenek wegla", "--base", data},
      {"search", "Kolbe", "--base", data},
      {"stats", "--base", yeast},
      {"find", "glucose", "--base", yeast},
      {"check", "--base", data},
      {"add", "A", "C", "D", "nowa", "--base", added.Base()},
  };
  Scratch answers;
  int n = 0;
  for (std::vector<std::string> args : calls) {
    args.push_back("--json");
    const cli_testing::Run run = RunProgram(args);
    // Status 1 is allowed: a call that finds nothing must still answer in JSON that follows the
    // schema.
    EXPECT_LE(run.status, 1) << args[0] << ": " << run.err;
    const Json j = JsonOf(run);
    EXPECT_EQ(j["command"], args[0]);
    answers.Write(std::to_string(n++) + ".json", run.out);
  }
  const std::string command =
      "python3 -c 'import json, sys, jsonschema\n"
      "schema = json.load(open(sys.argv[1]))\n"
      "for f in sys.argv[2:]:\n"
      "    jsonschema.validate(json.load(open(f)), schema)\n' " +
      cli_testing::Quoted(
          testing_support::SourcePath("docs/cli-schema.json").string()) +
      " " + cli_testing::Quoted(answers.path().string()) + "/*.json";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(CommandLineTest, DotDrawsOneEdgePerStep) {
  const cli_testing::Run run =
      RunProgram({"route", "fenol", "chlorobenzen", "--dot", "--base",
                  cli_testing::BundledBase().string()});
  EXPECT_EQ(run.status, 0);
  // Two steps, fenol to benzen to chlorobenzen, give two edges; only the two ends are drawn as
  // boxes. The nodes come by number and not in route order, and the numbers belong to the bundled
  // data. Each description is cut after 40 characters and the dots are added to them. The doubled
  // backslash leaves a backslash and an n in the output, which DOT reads as a line break.
  EXPECT_EQ(run.out,
            "digraph route {\n  rankdir=LR;\n"
            "  s206 [label=\"benzen\"];\n"
            "  s286 [label=\"chlorobenzen\", shape=box];\n"
            "  s357 [label=\"fenol\", shape=box];\n"
            "  s357 -> s206 [label=\"+ cynk\\nDestylacja z pylem cynkowym, "
            "czerwony za...\"];\n"
            "  s206 -> s286 [label=\"+ chlor\\nChlorowanie elektrofilowe, "
            "katalizator F...\"];\n}\n");
}

// The bash completion offers the commands --help lists, and each
// command's own options.
TEST(CommandLineTest, BashCompletionOffersTheCommandsAndTheirOptions) {
  std::string listed;
  const std::string help = RunProgram({"--help"}).out;
  // The cut keeps the line end before Commands, so the first getline takes an empty line and the
  // second the heading.
  std::istringstream lines(help.substr(help.find("\nCommands")));
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    // A command line has two spaces and then a lower-case letter; continuation lines have more
    // spaces there and --version a dash, so neither gives a name. From route FROM TO the word
    // route is kept.
    if (line.size() > 2 && line[2] >= 'a' && line[2] <= 'z') {
      listed +=
          (listed.empty() ? "" : " ") + line.substr(2, line.find(' ', 2) - 2);
    }
  }
  EXPECT_EQ(listed, "route routes methods search stats find check add import");
  // Does what bash does on Tab: it fills COMP_WORDS, puts the cursor on the last word and calls
  // the function, in a new bash for each case. words goes in unquoted, so '' stands for a word not
  // yet begun.
  auto completed = [](const std::string& words) {
    const std::string script =
        "source " +
        testing_support::SourcePath("cli/completion/kompendium.bash").string() +
        "; COMP_WORDS=(" + words +
        "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _kompendium; "
        "echo \"${COMPREPLY[*]}\"";
    return cli_testing::RunShell("bash -c " + cli_testing::Quoted(script)).out;
  };
  // Bash splits words at =, so --graphics = s is three words here, as it arrives when --graphics=s
  // is typed. The first case uses the list read from --help, which ties the two together.
  const struct {
    const char* words;
    std::string offered;
  } cases[] = {
      {"kompendium ''", listed + "\n"},
      {"kompendium --graphics = s", "sixel\n"},
      {"kompendium stats --encoding = cp8", "cp852\n"},
      {"kompendium import ''", "sbml\n"},
      {"kompendium import sbml --",
       "--to --keep-compartments --currency --description-length --force "
       "--json --ignore-sbml-errors --help\n"},
      {"kompendium route --",
       "--base --encoding --json --help --dot --max-steps --block\n"},
      {"kompendium methods --p", "--product --pair\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(completed(c.words), c.offered) << c.words;
  }
}

TEST(CommandLineTest, NoCommandIsTheInteractiveProgramAndVersionIsShown) {
  // The interactive program needs a terminal to read its keys from.
  const cli_testing::Run interactive =
      RunProgram({"--base", cli_testing::BundledBase().string()});
  // RunProgram gives the program /dev/null as its input, so this holds even when the tests are
  // started from a terminal. --base as the first word is an option and no command.
  EXPECT_EQ(interactive.status, 2);
  EXPECT_EQ(interactive.out, "");
  EXPECT_EQ(interactive.err,
            "kompendium: Program potrzebuje terminala: standardowe wejscie "
            "nie jest terminalem. Polecenia (kompendium --help) dzialaja bez "
            "niego.\n");
  const cli_testing::Run version = RunProgram({"--version"});
  EXPECT_EQ(version.status, 0);
  // Written out and not taken from kProgramVersion, so a new version number has to be changed here
  // too.
  EXPECT_EQ(version.out, "kompendium 1.4\n");
  const cli_testing::Run help = RunProgram({"--help"});
  EXPECT_EQ(help.status, 0);
  // --help alone is no command call, so the interactive program answers it: its own options and
  // the command list must both be there.
  EXPECT_NE(help.out.find("--graphics=MODE"), std::string::npos);
  EXPECT_NE(help.out.find("  route FROM TO"), std::string::npos);
  // A command of another room's parser gets every word after its name.
  const cli_testing::Run import_help = RunProgram({"import", "sbml", "--help"});
  EXPECT_EQ(import_help.status, 0);
  EXPECT_NE(import_help.out.find("Usage: kompendium import sbml"),
            std::string::npos);
  const cli_testing::Run route_help = RunProgram({"route", "--help"});
  EXPECT_EQ(route_help.status, 0);
  EXPECT_NE(route_help.out.find("Usage: kompendium route [OPTIONS] FROM TO"),
            std::string::npos);
}

}  // namespace
}  // namespace kompendium
