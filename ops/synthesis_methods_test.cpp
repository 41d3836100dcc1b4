/*
 * Drives SynthesisMethods with scripted keys on a headless console and checks what it leaves on
 * the screen, in the tables and in a real base file in a temporary folder. A test writes the old
 * base and builds a session with StartWith, queues its keys and then calls the operation, which
 * takes them in order. When the script runs out at a prompt, ScriptEnd is thrown, which lets a
 * test stop there and read the screen. Calling Start again rebuilds the session from the file on
 * disk and so shows what survives a restart.
 */
#include "ops/synthesis_methods.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "kb/insert_method.h"
#include "ops/product_query.h"
#include "platform/headless_console.h"
#include "platform/program_end.h"
#include "ui/chooser_test_support.h"
#include "ui/console_loading.h"

namespace kompendium {
namespace {

namespace fs = std::filesystem;

// Every name begins with its own letter, so one key finds it in the chooser.
const std::vector<std::string> kMain = {"Alkohol", "Benzen", "Chlorek",
                                        "Dien",    "Eter",   "Fenol \"t\""};
const std::vector<std::string> kAux = {"Kwas siarkowy", "Lit", "Magnez"};

// The byte 0xDB is the full block of code page 437 and closes the record. Followed by a carriage
// return it is not valid UTF-8, so this base is taken as code page 437, which the encoding tests
// below rely on.
const std::string kOldRecord =
    "\"Alkohol\",\"Benzen\",\"Kwas siarkowy\"\r\n\"stara metoda\"\r\n\xDB\r\n";

std::string Record(const std::string& s1, const std::string& p,
                   const std::string& s2, const std::string& d) {
  return "\"" + s1 + "\",\"" + p + "\",\"" + s2 + "\"\r\n\"" + d +
         "\"\r\n\xDB\r\n";
}

class SynthesisMethodsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/synthesis_methods_XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Start names the base baza.txt in lower case, so on a file system that tells case apart the old
  // methods load only if the lookup ignores case.
  fs::path BasePath() const { return dir_ / "BAZA.TXT"; }

  std::string FileBytes() const {
    std::ifstream in(BasePath(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  // A fresh start: the names filled by hand, the base loaded from the file
  // and augmented as start-up does.
  Session& Start(int32_t max_slots = 8) {
    // Keys queued earlier go with the old console, so a test must type its keys after this call;
    // references to the former session end here too.
    io_ = std::make_unique<HeadlessConsole>();
    s_ = std::make_unique<Session>(*io_);
    KnowledgeBase& kb = s_->kb;
    testing_support::FillKnowledgeBase(kb, main_, kAux, 30, 30, max_slots);
    kb.Folder = dir_;
    kb.FileEncoding = encoding_;
    kb.SubstanceListEncoding = list_encoding_;
    kb.ReactionBaseFile = "baza.txt";
    kb.DescriptionToUse = -1;
    kb.QuietDuplicates = false;
    LoadReactionBase(kb, *io_, s_->InsertionEscPoll);
    // Taken between loading and augmentation, so the count covers the methods the file brought and
    // leaves out the exchanged forms added next.
    kb.BaseMethodCount = kb.DescriptionCount;
    ReverseAugmentation(kb, *io_, s_->InsertionEscPoll);
    io_->screen().Clear();
    return *s_;
  }
  Session& StartWith(const std::string& base, int32_t max_slots = 8) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Start reads it. Opening it truncates, so the next case of a loop does not
    // inherit the records of the last.
    std::ofstream(BasePath(), std::ios::binary) << base;
    return Start(max_slots);
  }

  HeadlessConsole& io() { return *io_; }
  void Keys(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) io_->Type(k);
  }
  // Marks the entry that `letter` finds and closes the chooser.
  void Pick(const std::string& letter) { Keys({letter, kKeyEnter, kKeyEsc}); }
  // A listing of (S1, P) answered with Enter.
  void ListAndEnter(const std::string& s1, const std::string& p) {
    Pick(s1);
    Pick(p);
    io_->Type(kKeyEnter);
  }

  // The methods of cell (s1, p) as "S2: description", up to the first empty
  // pair.
  std::vector<std::string> Methods(const std::string& s1,
                                   const std::string& p) {
    const KnowledgeBase& kb = s_->kb;
    std::vector<std::string> out;
    const int c1 = kb.MainIndex.Find(s1);
    const int cp = kb.MainIndex.Find(p);
    for (const NumberedPair& n :
         kb.ReactionTable.Pairs(c1, cp, PairWalk::kLeading)) {
      out.push_back(kb.NameOfCode(n.pair.second_substrate) + ": " +
                    std::string(kb.DescriptionOf(n.pair.description)));
    }
    return out;
  }

  std::string Dump() { return io_->screen().Dump(); }
  // Builds the text of a whole screen: the given lines, then blank rows, with no line end after
  // the last row. Six lines on 25 rows give 6 line ends and 24 - 6 = 18 more, 24 in all. More than
  // rows - 1 lines would wrap the unsigned subtraction.
  static std::string Lines(const std::vector<std::string>& lines, int rows) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out +
           std::string(static_cast<size_t>(rows - 1) - lines.size(), '\n');
  }

  fs::path dir_;
  // A copy for this test alone, so a test may add a name before it calls StartWith.
  std::vector<std::string> main_ = kMain;
  std::optional<TextEncoding> encoding_;
  TextEncoding list_encoding_ = TextEncoding::kCp437;
  std::unique_ptr<HeadlessConsole> io_;
  std::unique_ptr<Session> s_;
};

TEST_F(SynthesisMethodsTest, PairWithoutMethodsListsNothing) {
  Session& s = StartWith(kOldRecord);
  Pick("a");
  Pick("c");
  // The script ends at the listing's key wait.
  EXPECT_THROW(SynthesisMethods(s), ScriptEnd);
  EXPECT_EQ(Dump(),
            Lines({"Surowiec_1:         Alkohol", "Produkt   :         Chlorek",
                   "", "", "Znaleziono metod: 0",
                   "Wcisnij ENTER jesli wprowadzasz nowa metode."},
                  25));
  EXPECT_EQ(io().screen().RowText(5).substr(0, 20), "Znaleziono metod: 0 ");
}

TEST_F(SynthesisMethodsTest, ListingShowsEveryMethodOfThePair) {
  Session& s = StartWith(
      kOldRecord + Record("Alkohol", "Benzen", "Eter", "druga, z eterem"));
  Pick("a");
  // The first choice stays beside the chooser of the product prompt.
  Keys({"b", kKeyEnter});
  // The product chooser never got its Esc, so the script ends while it is still open and its
  // screen can be read.
  EXPECT_THROW(SynthesisMethods(s), ScriptEnd);
  EXPECT_EQ(io().screen().RowText(3).substr(39, 20), "surowiec_1:         ");
  EXPECT_EQ(io().screen().RowText(4).substr(39), PadTo("Alkohol", 41));

  Session& again = Start();
  Pick("a");
  Pick("b");
  EXPECT_THROW(SynthesisMethods(again), ScriptEnd);
  EXPECT_EQ(Dump(),
            Lines({"Surowiec_1:         Alkohol", "Produkt   :         Benzen",
                   "", "Alkohol+Kwas siarkowy->Benzen", "stara metoda",
                   "Alkohol+Eter->Benzen", "druga, z eterem", "",
                   "Znaleziono metod: 2",
                   "Wcisnij ENTER jesli wprowadzasz nowa metode."},
                  25));
}

TEST_F(SynthesisMethodsTest, OtherKeyAsksForANewPairAndEscThereAbandons) {
  Session& s = StartWith(kOldRecord);
  s.MenuKey = "S";
  Pick("a");
  Pick("b");
  // The x answers the listing and brings back the first prompt. Esc there closes the chooser with
  // nothing marked, and the operation leaves by exception instead of returning.
  Keys({"x", kKeyEsc});
  EXPECT_THROW(SynthesisMethods(s), OperationAbandoned);
  EXPECT_EQ(io().screen().RowText(1).substr(0, 17), "Podaj surowiec_1:");
  EXPECT_EQ(io().screen().RowText(3).substr(39, 20), "Zaden nie wybrany!  ");
  EXPECT_EQ(FileBytes(), kOldRecord);
}

TEST_F(SynthesisMethodsTest, MainSecondSubstrateInsertsTwoPairsAndAppendsOne) {
  Session& s = StartWith(kOldRecord);
  const int32_t descriptions = s.kb.DescriptionCount;
  ListAndEnter("a", "b");
  io().Type(kKeyEnter);  // the second substrate is a main substance
  Pick("d");
  io().TypeLine("nowa metoda");
  SynthesisMethods(s);

  EXPECT_EQ(FileBytes(), kOldRecord +
                             "\"Alkohol\",\"Benzen\",\"Dien\"\r\n"
                             "\"nowa metoda\"\r\n\xDB\r\n");
  EXPECT_EQ(Methods("Alkohol", "Benzen"),
            (std::vector<std::string>{"Kwas siarkowy: stara metoda",
                                      "Dien: nowa metoda"}));
  EXPECT_EQ(Methods("Dien", "Benzen"),
            (std::vector<std::string>{"Alkohol: nowa metoda"}));
  // The exchanged form takes a description of its own, so one entered method adds two.
  EXPECT_EQ(s.kb.DescriptionCount, descriptions + 2);
  // Codes follow the order of kMain from 1, so 4 is Dien and 2 is Benzen. Dien is first substrate
  // only in the exchanged form, giving 1; Benzen is the product of the old method, the new one and
  // its exchanged form, giving 3.
  EXPECT_EQ(s.kb.SubstrateCounts[4], 1);
  EXPECT_EQ(s.kb.ProductCounts[2], 3);
  EXPECT_EQ(s.kb.QuietDuplicates, 0);
  EXPECT_EQ(s.MenuKey, "");
  EXPECT_EQ(io().keys_left(), 0u);
  EXPECT_EQ(
      Dump(),
      Lines({"Surowiec_1:         Alkohol", "Produkt   :         Benzen",
             "Surowiec_2:         Dien", "Podaj komentarz:", "? nowa metoda"},
            25));

  // Listed at once, here and by the product query.
  Pick("a");
  Pick("b");
  EXPECT_THROW(SynthesisMethods(s), ScriptEnd);
  EXPECT_EQ(io().screen().RowText(6).substr(0, 18), "Alkohol+Dien->Benz");
  EXPECT_EQ(io().screen().RowText(7).substr(0, 11), "nowa metoda");
  Pick("b");
  ProductQuery(s);
  EXPECT_NE(Dump().find("nowa metoda"), std::string::npos) << Dump();

  // After a restart the method comes from the file, in both directions.
  Start();
  // The file holds the method once; the Dien form found below comes from ReverseAugmentation in
  // Start.
  EXPECT_EQ(Methods("Alkohol", "Benzen"),
            (std::vector<std::string>{"Kwas siarkowy: stara metoda",
                                      "Dien: nowa metoda"}));
  EXPECT_EQ(Methods("Dien", "Benzen"),
            (std::vector<std::string>{"Alkohol: nowa metoda"}));
}

TEST_F(SynthesisMethodsTest, AuxiliarySecondSubstrateInsertsOnePair) {
  Session& s = StartWith(kOldRecord);
  ListAndEnter("a", "c");
  io().Type("s");  // any key but Enter offers the auxiliary list
  Pick("l");
  io().TypeLine("z litem");
  SynthesisMethods(s);
  EXPECT_EQ(FileBytes(),
            kOldRecord + Record("Alkohol", "Chlorek", "Lit", "z litem"));
  EXPECT_EQ(Methods("Alkohol", "Chlorek"),
            (std::vector<std::string>{"Lit: z litem"}));
  // The two cells are Alkohol with Benzen from the base and Alkohol with Chlorek from this entry.
  // Lit is an auxiliary substance, so no exchanged cell is made.
  EXPECT_EQ(s.kb.ReactionTable.cell_count(), 2u);
  // The S that answered the question starts nothing after the operation.
  EXPECT_EQ(s.MenuKey, "");
}

// Exchanging two equal substrates gives the same method again, so a second insertion would meet
// the first as a duplicate. The test checks that an entry of this kind adds one pair and one
// description and raises no report.
TEST_F(SynthesisMethodsTest,
       SameSubstanceAsBothSubstratesIsNewOnceAndListedOnce) {
  const std::string dimer = Record("Alkohol", "Benzen", "Alkohol", "dimer");
  struct Case {
    const char* what;
    std::string base;
  };
  const std::vector<Case> cases = {
      {"entered", kOldRecord},
      // Loaded from the file and augmented: still one pair, and a new
      // method with the same substrates is new.
      {"beside such a record in the base", kOldRecord + dimer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session& s = StartWith(c.base);
    const bool had_dimer = c.base != kOldRecord;
    // A second dimer would be a true duplicate; another comment with the same substrates makes a
    // different method, so the second case enters trimer.
    const std::string method = had_dimer ? "trimer" : "dimer";
    std::vector<std::string> methods = {"Kwas siarkowy: stara metoda"};
    if (had_dimer) methods.push_back("Alkohol: dimer");
    EXPECT_EQ(Methods("Alkohol", "Benzen"), methods);
    const int32_t descriptions = s.kb.DescriptionCount;

    ListAndEnter("a", "b");
    io().Type(kKeyEnter);
    Pick("a");
    io().TypeLine(method);
    SynthesisMethods(s);
    EXPECT_EQ(Dump().find("REAKCJA JUZ BYLA"), std::string::npos) << Dump();
    // The duplicate report sounds one tone, as the last part of this test shows, so silence means
    // that none was made.
    EXPECT_TRUE(io().tones().empty());
    EXPECT_EQ(io().keys_left(), 0u);
    methods.push_back("Alkohol: " + method);
    EXPECT_EQ(Methods("Alkohol", "Benzen"), methods);
    EXPECT_EQ(s.kb.DescriptionCount, descriptions + 1);
    EXPECT_EQ(s.kb.SubstrateCounts[1], static_cast<int32_t>(methods.size()));
    EXPECT_EQ(FileBytes(),
              c.base + Record("Alkohol", "Benzen", "Alkohol", method));

    // Listed once by key S at once, and after a restart.
    Pick("a");
    Pick("b");
    EXPECT_THROW(SynthesisMethods(s), ScriptEnd);
    const std::string listing = Dump();
    EXPECT_NE(listing.find(
                  "Znaleziono metod: " + std::to_string(methods.size()) + "\n"),
              std::string::npos)
        << listing;
    EXPECT_EQ(listing.find(method + "\n"), listing.rfind(method + "\n"));
    Start();
    EXPECT_EQ(Methods("Alkohol", "Benzen"), methods);
  }
  // The same method once more is already present: one report, nothing
  // appended.
  Session& s = StartWith(kOldRecord + dimer);
  ListAndEnter("a", "b");
  io().Type(kKeyEnter);
  Pick("a");
  io().TypeLine("dimer");
  io().Type("x");  // the key wait of the duplicate report
  SynthesisMethods(s);
  EXPECT_NE(Dump().find("REAKCJA JUZ BYLA !!!"), std::string::npos);
  EXPECT_EQ(io().tones().size(), 1u);
  EXPECT_EQ(io().keys_left(), 0u);
  EXPECT_EQ(FileBytes(), kOldRecord + dimer);
}

TEST_F(SynthesisMethodsTest, CommaNeedsQuotesAndIsWrittenWithThem) {
  Session& s = StartWith(kOldRecord);
  ListAndEnter("a", "b");
  io().Type("x");  // the auxiliary list
  Pick("m");
  // An unquoted comma makes the prompt refuse the line and ask again, so the second line answers
  // the repeated question. There the blanks outside the quotes and the quotes themselves are
  // dropped before the comment is stored.
  io().TypeLine("  kwas, potem woda");
  io().TypeLine("  \"kwas, potem woda\"  ");
  SynthesisMethods(s);
  EXPECT_EQ(Dump(),
            Lines({"Surowiec_1:         Alkohol", "Produkt   :         Benzen",
                   "Surowiec_2:         Magnez",
                   "Podaj komentarz:", "?   kwas, potem woda",
                   "Redo from start", "?   \"kwas, potem woda\""},
                  25));
  EXPECT_EQ(FileBytes(), kOldRecord + Record("Alkohol", "Benzen", "Magnez",
                                             "kwas, potem woda"));
  Start();
  EXPECT_EQ(Methods("Alkohol", "Benzen").back(), "Magnez: kwas, potem woda");
}

// The same names with the same comment count as the same method. The operation must then skip the
// append too, or the record would stand twice in the file.
TEST_F(SynthesisMethodsTest, MethodAlreadyPresentIsNotAppended) {
  Session& s = StartWith(kOldRecord);
  const int32_t descriptions = s.kb.DescriptionCount;
  ListAndEnter("a", "b");
  io().Type("x");  // the auxiliary list
  Pick("k");
  io().TypeLine("stara metoda");
  io().Type("x");  // the key wait of the duplicate report
  SynthesisMethods(s);
  EXPECT_NE(Dump().find("REAKCJA JUZ BYLA !!!"), std::string::npos);
  EXPECT_EQ(FileBytes(), kOldRecord);
  EXPECT_EQ(s.kb.DescriptionCount, descriptions);
  EXPECT_EQ(s.MenuKey, "");
  EXPECT_EQ(io().keys_left(), 0u);
}

TEST_F(SynthesisMethodsTest, FullCellEndsTheOperationWithNothingWritten) {
  // One method per cell. (Alkohol, Benzen) is full; (Dien, Chlorek) too, so
  // the exchanged form of Alkohol + Dien -> Chlorek has no room.
  const std::string base =
      kOldRecord + Record("Dien", "Chlorek", "Lit", "zajete");
  struct Case {
    const char* what;
    std::string p;
  };
  for (const Case& c :
       {Case{"first insertion", "b"}, Case{"exchanged insertion", "c"}}) {
    SCOPED_TRACE(c.what);
    Session& s = StartWith(base, 2);
    const KnowledgeBase& kb = s.kb;
    const int32_t descriptions = kb.DescriptionCount;
    const std::vector<int32_t> substrate_counts = kb.SubstrateCounts;
    const std::vector<int32_t> product_counts = kb.ProductCounts;
    ListAndEnter("a", c.p);
    io().Type(kKeyEnter);
    Pick("d");
    io().TypeLine("nie ma miejsca");
    io().Type("x");  // the key wait of the cell dump
    SynthesisMethods(s);
    const std::string dump = Dump();
    EXPECT_NE(dump.find("Skad tyle metod ?\n 3\n"), std::string::npos) << dump;
    EXPECT_EQ(FileBytes(), base);
    // Neither form stays in the tables: this run knows what the file holds.
    const int alkohol = kb.MainIndex.Find("Alkohol");
    const int chlorek = kb.MainIndex.Find("Chlorek");
    // In the second case the first insertion succeeds and only the exchanged one fails, so the
    // pair already placed here has to be taken out again. Methods would stop at the first empty
    // pair and could miss one behind it, so the filled pairs are counted.
    const auto pairs =
        kb.ReactionTable.Pairs(alkohol, chlorek, PairWalk::kFilled);
    EXPECT_EQ(std::distance(pairs.begin(), pairs.end()), 0);
    EXPECT_EQ(kb.DescriptionCount, descriptions);
    EXPECT_EQ(kb.SubstrateCounts, substrate_counts);
    EXPECT_EQ(kb.ProductCounts, product_counts);
    EXPECT_EQ(s.MenuKey, "");
    EXPECT_EQ(io().keys_left(), 0u);
  }
}

TEST_F(SynthesisMethodsTest, DoubleQuoteInTheCommentBecomesAnApostrophe) {
  Session& s = StartWith(kOldRecord);
  ListAndEnter("a", "b");
  io().Type("x");  // the auxiliary list
  Pick("l");
  // The line does not begin with a quote, so the prompt takes the inner quotes as text. Written as
  // they are, they would end the quoted field of the record early. The apostrophes stand in memory
  // and file alike, so a restart finds the same comment.
  io().TypeLine("wg \"Org. Synth.\" 5");
  SynthesisMethods(s);
  EXPECT_EQ(Methods("Alkohol", "Benzen").back(), "Lit: wg 'Org. Synth.' 5");
  EXPECT_EQ(FileBytes(), kOldRecord + Record("Alkohol", "Benzen", "Lit",
                                             "wg 'Org. Synth.' 5"));
  Start();
  EXPECT_EQ(Methods("Alkohol", "Benzen").back(), "Lit: wg 'Org. Synth.' 5");
}

TEST_F(SynthesisMethodsTest, NameWithADoubleQuoteIsRefusedBeforeAnything) {
  Session& s = StartWith(kOldRecord);
  const int32_t descriptions = s.kb.DescriptionCount;
  ListAndEnter("a", "b");
  // No comment line is queued, so a prompt for one would throw ScriptEnd and fail the test.
  io().Type(kKeyEnter);
  Pick("f");            // Fenol "t"
  SynthesisMethods(s);  // returns without asking for a comment
  EXPECT_EQ(Dump(),
            Lines({"Surowiec_1:         Alkohol", "Produkt   :         Benzen",
                   "Surowiec_2:         Fenol \"t\"",
                   "Nazwa zawiera cudzyslow, ktorego plik bazy nie "
                   "zapisze:",
                   "*Fenol \"t\"*", "Metoda nie zostala wprowadzona."},
                  25));
  EXPECT_EQ(FileBytes(), kOldRecord);
  EXPECT_EQ(s.kb.DescriptionCount, descriptions);
  EXPECT_EQ(Methods("Alkohol", "Benzen").size(), 1u);
  EXPECT_EQ(s.MenuKey, "");
}

// The comment typed as "żółć" with a Polish name as the first substrate:
// the record goes out in the file's encoding, in plain Latin letters where
// its code page lacks a letter (shown before it is written), and every byte
// before it stays; a name read from a code page 852 file is written back in
// the same bytes. A base of plain ASCII takes its substance list's encoding.
TEST_F(SynthesisMethodsTest, NewRecordKeepsTheFilesEncoding) {
  struct Case {
    const char* what;
    std::optional<TextEncoding> named;
    TextEncoding list;
    std::string old_base;
    std::string appended;
    std::string shown;   // rows 5 to 7 of the screen
    std::string stored;  // the description after a new start
  };
  // In the first case the whole comment is reduced, even the ó that code page 437 could hold. The
  // last base has an empty line where the others have the block, because the block would make it
  // more than plain ASCII; with nothing to go by in the file, the list's encoding decides.
  const std::vector<Case> cases = {
      {"code page 437 (found)",
       {},
       TextEncoding::kCp437,
       kOldRecord,
       "\"Alkohol\",\"Chlorek\",\"Lit\"\r\n\"zolc\"\r\n\xDB\r\n",
       "? żółć\n"
       "Plik bazy (cp437) nie zapisze wszystkich liter; komentarz brzmi:\n"
       "*zolc*",
       "zolc"},
      {"UTF-8 (found)",
       {},
       TextEncoding::kCp437,
       "\"Alkohol\",\"Benzen\",\"Lit\"\r\n\"stara, żółta\"\r\n█\r\n",
       "\"Alkohol\",\"Chlorek\",\"Lit\"\r\n\"żółć\"\r\n█\r\n",
       "? żółć\n\n",
       "żółć"},
      {"code page 852 (named)", TextEncoding::kCp852, TextEncoding::kCp852,
       "\"\xBD\xA2\x88\x86\",\"Benzen\",\"Lit\"\r\n\"stara\"\r\n\xDB\r\n",
       "\"\xBD\xA2\x88\x86\",\"Chlorek\",\"Lit\"\r\n"
       "\"\xBE\xA2\x88\x86\"\r\n\xDB\r\n",
       "? żółć\n\n", "żółć"},
      {"ASCII beside a UTF-8 list",
       {},
       TextEncoding::kUtf8,
       "\"Alkohol\",\"Benzen\",\"Lit\"\r\n\"stara\"\r\n\r\n",
       "\"Żółć\",\"Chlorek\",\"Lit\"\r\n\"żółć\"\r\n█\r\n",
       "? żółć\n\n",
       "żółć"},
  };
  main_.push_back("Żółć");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    encoding_ = c.named;
    list_encoding_ = c.list;
    Session& s = StartWith(c.old_base);
    const bool polish =
        c.named == TextEncoding::kCp852 || c.list == TextEncoding::kUtf8;
    ListAndEnter(polish ? "ż" : "a", "c");
    io().Type("s");
    Pick("l");
    io().TypeLine("żółć");
    SynthesisMethods(s);
    EXPECT_EQ(FileBytes(), c.old_base + c.appended);
    std::string rows;
    for (int r = 5; r <= 7; ++r) {
      std::string row = io().screen().RowUtf8(r);
      // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
      // erased.
      row.erase(row.find_last_not_of(' ') + 1);
      rows += row + (r < 7 ? "\n" : "");
    }
    EXPECT_EQ(rows, c.shown);
    // Stored as written: the next start finds the same method.
    Start();
    EXPECT_EQ(Methods(polish ? "Żółć" : "Alkohol", "Chlorek"),
              std::vector<std::string>{"Lit: " + c.stored});
  }
}

// A comment may be reduced to plain letters, but a name may not: it would no longer match the
// substance it stands for. No comment line is queued, so the refusal must come before that prompt.
TEST_F(SynthesisMethodsTest, NameTheFileCannotHoldIsRefusedBeforeAnything) {
  main_.push_back("Żółć");
  Session& s = StartWith(kOldRecord);
  ListAndEnter("ż", "c");
  io().Type("s");
  Pick("l");
  SynthesisMethods(s);
  EXPECT_EQ(FileBytes(), kOldRecord);
  EXPECT_EQ(Methods("Żółć", "Chlorek"), std::vector<std::string>{});
  EXPECT_NE(io().screen().DumpUtf8().find(
                "Nazwy nie da sie zapisac w kodowaniu pliku bazy (cp437):\n"
                "*Żółć*\n"
                "Metoda nie zostala wprowadzona."),
            std::string::npos);
}

TEST_F(SynthesisMethodsTest, FileWithoutFinalLineEndGetsOneFirst) {
  // Cutting the last 2 bytes leaves the block byte at the very end. A record appended straight
  // after it would share its line, so the expected file has a line end between them.
  const std::string old = kOldRecord.substr(0, kOldRecord.size() - 2);
  Session& s = StartWith(old);
  ListAndEnter("a", "c");
  io().Type("x");  // the auxiliary list
  Pick("l");
  io().TypeLine("po bloku");
  SynthesisMethods(s);
  EXPECT_EQ(FileBytes(),
            old + "\r\n" + Record("Alkohol", "Chlorek", "Lit", "po bloku"));
  Start();
  EXPECT_EQ(Methods("Alkohol", "Chlorek"),
            (std::vector<std::string>{"Lit: po bloku"}));
  EXPECT_EQ(Methods("Alkohol", "Benzen").size(), 1u);
}

TEST_F(SynthesisMethodsTest, FailedWriteEndsTheProgramNamingTheFile) {
  // The two paths fail at different steps: /dev/full opens but refuses the data with no space
  // left, while the folder BRAK does not exist, so the file cannot be opened at all. A buffered
  // stream may report the first only when it is flushed.
  for (const fs::path& file :
       {fs::path("/dev/full"), dir_ / "BRAK" / "B.TXT"}) {
    SCOPED_TRACE(file.string());
    Session& s = StartWith(kOldRecord);
    // Changed after loading, so the base is read from the real file and only the append meets the
    // bad path.
    s.kb.ReactionBasePath = file;
    ListAndEnter("a", "c");
    io().Type("x");  // the auxiliary list
    Pick("l");
    io().TypeLine("gdzie");
    try {
      SynthesisMethods(s);
      ADD_FAILURE() << "the method was reported as saved";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.exit_status, 1);
      ASSERT_FALSE(end.message_lines.empty());
      EXPECT_EQ(
          end.message_lines[0],
          "Nie mozna dopisac nowej metody do pliku *" + file.string() + "*");
    }
    EXPECT_NE(Dump().find("Nie mozna dopisac nowej metody do pliku"),
              std::string::npos);
    EXPECT_EQ(FileBytes(), kOldRecord);
  }
}

TEST_F(SynthesisMethodsTest, ClosingWaitSwallowsOneKey) {
  Session& s = StartWith(kOldRecord);
  ListAndEnter("a", "c");
  io().Type("x");  // the auxiliary list
  Pick("l");
  io().TypeLine("szybko");
  // W is due 0.1 s from now and P 1.1 s from now. The closing wait must take W and be over before
  // P, which then stays in the queue; the empty MenuKey shows that W was dropped and not kept as a
  // menu choice.
  const double typed_s = io().NowSeconds() + 0.1;
  io().TypeAt(typed_s, "W");
  io().TypeAt(typed_s + 1.0, "P");
  SynthesisMethods(s);
  EXPECT_EQ(io().keys_left(), 1u);  // "P" came after the wait
  EXPECT_EQ(s.MenuKey, "");
}

}  // namespace
}  // namespace kompendium
