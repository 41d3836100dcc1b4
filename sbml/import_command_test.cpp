// The command as a whole: the report it prints, the files it writes, and
// input that gives no base (exit 2, the message, nothing written).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "kb/kb_test_support.h"
#include "kb/load_knowledge_base.h"
#include "sbml/import_sbml_command.h"
#include "sbml/recording_reporter.h"
#include "sbml/sbml_test_support.h"

namespace kompendium::sbml {
namespace {

namespace fs = std::filesystem;
using testing_support::Level3;
using testing_support::ReactionXml;
using testing_support::SpeciesXml;

// Runs the import command inside the test process and checks its exit status, both output streams
// and the exact bytes of the files it writes. The fixture gives each test a temporary folder with
// a small model in it and a target path that does not exist yet. Import passes the arguments on
// and gathers the results in this struct, and ReadFile fetches what was written. Tests of refused
// input check that the target was not made or not changed. The last test loads the written base
// again to show that its names and methods survive the trip.
struct CommandRun {
  int status;
  std::string out, err;
};

// The arguments leave out the program name and begin with the subcommand. Output goes to string
// streams, so nothing reaches the console.
CommandRun Import(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunImportCommand(args, out, err);
  return {status, out.str(), err.str()};
}

// Binary mode keeps the CRLF line ends and the byte 0xDB as they are on disk. A file that is not
// there reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Two reactions, one exchange, a comma in a name.
const std::string kSmallModel = Level3(
    SpeciesXml("M_a_c", "Alpha, the first", "C3H4O3") +
        SpeciesXml("M_b_c", "Beta", "C3H6O3") +
        SpeciesXml("M_c_c", "Gamma", "C2H4O2") +
        SpeciesXml("M_nadh_c", "NADH") + SpeciesXml("M_nad_c", "NAD"),
    ReactionXml("R_AB", "M_a_c M_nadh_c", "M_b_c M_nad_c", true, "", "a to b") +
        ReactionXml("R_BC", "M_b_c", "M_c_c") +
        ReactionXml("R_EX_a", "M_a_c", ""));

// GoogleTest makes a new fixture object for each test, so no test sees the folder of another.
class ImportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model_ = folder_.path() / "model.xml";
    folder_.Write("model.xml", kSmallModel);
    // Only the path is set. The folder is left to the command, so that its absence afterwards
    // proves that nothing was written.
    base_ = folder_.path() / "base";
  }
  kompendium::testing_support::TempFolder folder_;
  fs::path model_, base_;
};

TEST_F(ImportCommandTest, WritesTheBaseAndReportsIt) {
  const CommandRun run =
      Import({"sbml", model_.string(), "--to", base_.string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // R_AB runs both ways and R_BC one way, hence three methods from two kept reactions. The
  // auxiliary substances are NAD, NADH and the "brak" of R_BC. All three cells hold one method,
  // and the report names the cell of the first. The limits are the minimum room rounded up: 103 to
  // 200, 53 to 100 and 1003 to 2000.
  EXPECT_EQ(run.out,
            "Model: test_model\n"
            "Reakcji przeczytano: 3\n"
            "Reakcji przyjeto: 2\n"
            "Reakcji pominieto (wymiana): 1\n"
            "Metod z reakcji: 3\n"
            "Metod zapisano (rowne S1, P, S2 polaczone): 3\n"
            "Substancji glownych: 3\n"
            "Substancji pomocniczych: 3\n"
            "Najwiecej metod w jednej komorce: 1 (*Alpha, the first* -> "
            "*Beta*)\n"
            "Granice w CONFIG.SYN: 200 glownych, 100 pomocniczych, 2000 "
            "opisow, 20 metod na komorke\n"
            "Pominieto reakcje *R_EX_a*: wymiana\n"
            "Baze zapisano w folderze *" +
                base_.string() + "*.\n");
  EXPECT_EQ(ReadFile(base_ / "CONFIG.SYN"),
            "Maksymalna liczba surowcow glownych/produktow,200\r\n"
            "Maksymalna liczba surowcow pomocniczych,100\r\n"
            "Maksymalna liczba opisow reakcji w bazie,2000\r\n"
            "Maksymalna liczba metod syntezy S1+S2=P1,20\r\n"
            "Baza danych reakcji,reakcje.txt\r\n"
            "Baza danych z surowcami,surowce.txt\r\n"
            "Listing szczegolowy (T/N),T\r\n");
  // In this file only the name with a comma is quoted. The end marks close the main and the
  // auxiliary list.
  EXPECT_EQ(ReadFile(base_ / "surowce.txt"),
            "\"Alpha, the first\"\r\nBeta\r\nGamma\r\n"
            "koniecsurowcowglownych\r\n"
            "NAD\r\nNADH\r\nbrak\r\nkoniecpomocniczych\r\n");
  // Each method takes three lines: S1, P and S2, then the description, then the byte 0xDB alone.
  // Here all fields are quoted, with or without a comma.
  EXPECT_EQ(ReadFile(base_ / "reakcje.txt"),
            "\"Alpha, the first\",\"Beta\",\"NADH\"\r\n"
            "\"R_AB; a to b\"\r\n\xDB\r\n"
            "\"Beta\",\"Alpha, the first\",\"NAD\"\r\n"
            "\"R_AB (odwrotnie); a to b\"\r\n\xDB\r\n"
            "\"Beta\",\"Gamma\",\"brak\"\r\n"
            "\"R_BC\"\r\n\xDB\r\n");
  // Columns are split by tabs and lines end in a bare LF, so the comma in a name needs no quotes.
  // Unknown values leave their column empty but keep its tab, as in the row of "brak".
  EXPECT_EQ(ReadFile(base_ / "notatki.tsv"),
            "nazwa\trodzaj\tid w modelu\twzor\tladunek\n"
            "Alpha, the first\tglowna\tM_a_c\tC3H4O3\t\n"
            "Beta\tglowna\tM_b_c\tC3H6O3\t\n"
            "Gamma\tglowna\tM_c_c\tC2H4O2\t\n"
            "NAD\tpomocnicza\tM_nad_c\t\t\n"
            "NADH\tpomocnicza\tM_nadh_c\t\t\n"
            "brak\tpomocnicza\t\t\t\n");
}

TEST_F(ImportCommandTest, JsonReportAndOwnCurrencyList) {
  // The given list replaces the built-in one instead of adding to it, and its line beginning with
  // "#" is not an entry. Gamma becomes currency, so R_BC has no main product left and is dropped
  // as auxiliary-only.
  folder_.Write("currency.txt", "# only this\nGamma\n");
  const CommandRun run =
      Import({"sbml", model_.string(), "--to", base_.string(), "--json",
              "--currency", (folder_.path() / "currency.txt").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["reactions_read"], 3);
  EXPECT_EQ(report["reactions_kept"], 1);
  EXPECT_EQ(report["reactions_dropped"]["exchange"], 1);
  EXPECT_EQ(report["reactions_dropped"]["auxiliary_only"], 1);
  EXPECT_EQ(report["substances"]["main"], 4);  // NAD and NADH are main now
  // Gamma went with R_BC, and both directions of R_AB have a second main reactant, so not even
  // "brak" is needed.
  EXPECT_EQ(report["substances"]["auxiliary"], 0);
  // Skipped reactions keep the order of the model, so R_BC stands before R_EX_a.
  EXPECT_EQ(report["skipped"][0],
            (nlohmann::json{{"kind", "reaction"},
                            {"id", "R_BC"},
                            {"reason",
                             "tylko substancje pomocnicze na "
                             "jednej stronie"}}));
}

// The report keeps a name's DEL and C1 controls, as \u escapes.
TEST_F(ImportCommandTest, JsonReportKeepsControlsOfNamesAsEscapes) {
  folder_.Write("controls.xml",
                Level3(SpeciesXml("M_a_c", "Al&#133;pha&#127;") +
                           SpeciesXml("M_b_c", "Beta"),
                       ReactionXml("R_AB", "M_a_c", "M_b_c")));
  const CommandRun run =
      Import({"sbml", (folder_.path() / "controls.xml").string(), "--to",
              base_.string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The raw text is searched because parsing turns an escape and a raw character into the same
  // string.
  EXPECT_NE(run.out.find("\"s1\": \"Al\\u0085pha\\u007f\""), std::string::npos)
      << run.out;
  // After parsing, the escapes must give back the two characters that the model named by &#133;
  // and &#127;.
  EXPECT_EQ(nlohmann::json::parse(run.out)["largest_cell"]["s1"],
            "Al\u0085pha\x7f");
}

TEST_F(ImportCommandTest, InputThatGivesNoBaseWritesNothing) {
  folder_.Write("notes.txt", "hello, world\n");
  folder_.Write("empty.xml", Level3(SpeciesXml("M_a_c", "A"), ""));
  folder_.Write("bad_formula.xml",
                Level3(SpeciesXml("M_a_c", "A", "C2H4c") +
                           SpeciesXml("M_b_c", "B", "C2H6"),
                       ReactionXml("R_AB", "M_a_c", "M_b_c")));
  const std::string dir = folder_.path().string();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Whole messages are compared, including those passed on from the SBML reader. The line number
  // 12 counts lines of the text that Level3 writes, so a change to the layout of that helper
  // changes it.
  const Case cases[] = {
      {{"sbml", dir + "/none.xml", "--to", base_.string()},
       "kompendium: Nie ma pliku *" + dir + "/none.xml*.\n"},
      {{"sbml", dir + "/notes.txt", "--to", base_.string()},
       "kompendium: To nie jest plik SBML (wiersz 1): Main XML content is "
       "empty.\n"},
      {{"sbml", dir + "/empty.xml", "--to", base_.string()},
       "kompendium: Model *test_model* nie zawiera reakcji.\n"},
      {{"sbml", dir + "/bad_formula.xml", "--to", base_.string()},
       "kompendium: Blad SBML (wiersz 12): The value of attribute "
       "'fbc:chemicalFormula' on the SBML <species> object must be set to a "
       "string consisting only of atomic names or user defined compounds "
       "and their occurrence. Reference: L3V1 Fbc V3 Section 3.4 "
       "Encountered 'c' when expecting a capital letter. The "
       "chemicalFormula 'C2H4c' has incorrect syntax. --ignore-sbml-errors "
       "czyta model mimo niego.\n"},
      {{"sbml", model_.string(), "--to", base_.string(), "--currency",
        dir + "/none.txt"},
       "kompendium: Nie ma pliku *" + dir + "/none.txt*.\n"},
      {{"sbml", model_.string()}, "kompendium: --to is required\n"},
      {{"sbml", model_.string(), "--to", base_.string(), "--fast"},
       "kompendium: The following argument was not expected: --fast\n"},
      {{"xml", model_.string()}, "kompendium: A subcommand is required\n"},
  };
  for (const Case& c : cases) {
    const CommandRun run = Import(c.args);
    EXPECT_EQ(run.status, 2) << c.args[1];
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
    // The cases share one target that none of them may create, so a folder left by one case would
    // also fail those after it.
    EXPECT_FALSE(fs::exists(base_)) << c.args[1];
  }
  // Read past on request, with the error in the report.
  const CommandRun lenient =
      Import({"sbml", dir + "/bad_formula.xml", "--to", base_.string(),
              "--ignore-sbml-errors", "--json"});
  EXPECT_EQ(lenient.status, 0) << lenient.err;
  EXPECT_EQ(nlohmann::json::parse(lenient.out)["sbml_errors"].size(), 1u);
}

TEST_F(ImportCommandTest, ABaseInTheFolderIsReplacedOnlyWithForce) {
  fs::create_directories(base_);
  const std::string old_config = "Maksymalna,10\r\n";
  // The temporary stream closes at the end of the statement, so the content is on disk before the
  // command runs. The lower-case name checks that an existing base is recognised whatever the case
  // of its file names.
  std::ofstream(base_ / "config.syn", std::ios::binary) << old_config;
  const std::vector<std::string> args = {"sbml", model_.string(), "--to",
                                         base_.string()};
  const CommandRun refused = Import(args);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "kompendium: Folder *" + base_.string() +
                             "* zawiera juz baze (config.syn); nic nie "
                             "zapisano. --force zastapi te pliki.\n");
  EXPECT_EQ(ReadFile(base_ / "config.syn"), old_config);
  // One entry means that the refused run added nothing beside the old file.
  EXPECT_EQ(
      std::distance(fs::directory_iterator(base_), fs::directory_iterator()),
      1);

  std::vector<std::string> forced = args;
  forced.push_back("--force");
  const CommandRun replaced = Import(forced);
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(base_)) {
    names.push_back(entry.path().filename().string());
  }
  // The order of a directory iterator is not specified, so the names are sorted before they are
  // compared.
  std::sort(names.begin(), names.end());
  // The old config.syn must be gone: on a file system that tells case apart, it would otherwise
  // stand beside the new CONFIG.SYN as a fifth entry.
  EXPECT_EQ(names, (std::vector<std::string>{"CONFIG.SYN", "notatki.tsv",
                                             "reakcje.txt", "surowce.txt"}));
}

// `--to nowy/../base`, where `nowy` is not there: the folder meant is
// `base`, and the base in it is refused without --force like any other;
// nothing is made.
TEST_F(ImportCommandTest, AFolderNamedThroughDotDotIsCheckedForABase) {
  ASSERT_EQ(Import({"sbml", model_.string(), "--to", base_.string()}).status,
            0);
  // The added text marks the file as changed by the user, so a silent rewrite would show in the
  // comparison below.
  std::ofstream(base_ / "reakcje.txt", std::ios::app) << "moje";
  const std::string mine = ReadFile(base_ / "reakcje.txt");
  // Joining paths does not resolve "..", so the command receives the path with the folder that is
  // not there still in it.
  const fs::path through = folder_.path() / "nowy" / ".." / "base";
  const CommandRun run =
      Import({"sbml", model_.string(), "--to", through.string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("zawiera juz baze"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(base_ / "reakcje.txt"), mine);
  EXPECT_FALSE(fs::exists(folder_.path() / "nowy"));
}

// A file's place taken by a folder: nothing is written, and the message
// says why.
TEST_F(ImportCommandTest, AFolderInAFilesPlaceWritesNothing) {
  // This makes the base folder as well, so the folder taking the place of the file is the only
  // obstacle.
  fs::create_directories(base_ / "notatki.tsv");
  const CommandRun run =
      Import({"sbml", model_.string(), "--to", base_.string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "kompendium: Nie mozna zapisac pliku *" +
                         (base_ / "notatki.tsv").string() +
                         "*: w jego miejscu jest folder.\n");
  // None of the other files may be there, which shows that the refusal comes before the first
  // write and not halfway through.
  for (const char* name : {"CONFIG.SYN", "surowce.txt", "reakcje.txt"}) {
    EXPECT_FALSE(fs::exists(base_ / name)) << name;
  }
}

// The names are written as the loader reads them, so every method loads
// with its substances: names equal once composed (NFC) are told apart by
// their ids, and a name with blanks at an end (an id of "M_" with the
// compartment kept gives " [c]") loses them, as a line of the list does.
TEST_F(ImportCommandTest, EveryNameLoadsAsWrittenAndEveryMethodWithIt) {
  const struct {
    const char* what;
    std::string model;
    std::vector<std::string> extra;
    int methods;
  } cases[] = {
      {"composed and decomposed",
       Level3(SpeciesXml("M_a_c", "Caf\u00e9") +
                  SpeciesXml("M_b_c", "Cafe\u0301") + SpeciesXml("M_d_c", "Dx"),
              ReactionXml("R_1", "M_a_c", "M_d_c") +
                  ReactionXml("R_2", "M_d_c", "M_b_c")),
       {},
       2},
      {"an id of M_ without a name, compartments kept",
       Level3(SpeciesXml("M_", "") + SpeciesXml("M_b_c", "Beta"),
              ReactionXml("R_1", "M_", "M_b_c")),
       {"--keep-compartments"},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The base of the previous turn would make this run refuse, as it does not pass --force.
    fs::remove_all(base_);
    folder_.Write("model.xml", c.model);
    std::vector<std::string> args = {"sbml", model_.string(), "--to",
                                     base_.string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const CommandRun run = Import(args);
    ASSERT_EQ(run.status, 0) << run.err;
    KnowledgeBase kb;
    kb.Folder = base_;
    testing_support::RecordingReporter reporter;
    LoadKnowledgeBase(kb, reporter);
    // A method naming a substance that the list does not hold cannot load properly, so no errors
    // and the full count together show that both files agree on the names.
    EXPECT_EQ(reporter.errors, std::vector<std::string>{});
    EXPECT_EQ(reporter.stored, c.methods);
    // Each name is found as itself, not as an earlier one.
    for (int code = 1; code <= reporter.main_count; ++code) {
      const std::string name(kb.NameOfCode(code));
      // If two names were equal for the loader, Find would return the same code for both, and the
      // check would fail for one of them.
      EXPECT_EQ(kb.MainIndex.Find(name), code) << name;
    }
  }
}

}  // namespace
}  // namespace kompendium::sbml
