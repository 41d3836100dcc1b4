/*
 * Checks the phrase search through its screen output and the byte comparison on its own. The
 * fixture mixes shared, blocked, differently cased and empty descriptions, so a wrong match or a
 * skipped pair changes the expected screen.
 */
#include "ops/phrase_search.h"

#include <gtest/gtest.h>

#include "ops/query_fixture.h"

namespace kompendium {
namespace {

struct PhraseSearchTest : ::testing::Test {
  void SetUp() override {
    // The order of these calls sets the codes 1, 2 and 3, and with them the order of the hits.
    const SubstanceCode phenol = f.Main("fenol");
    const SubstanceCode anisole = f.Main("anizol");
    const SubstanceCode iodide = f.Main("jodek metylu");
    const SubstanceCode aux = f.Aux("K2CO3, aceton");
    // Two main substrates: found once in each order.
    f.Method(phenol, anisole, iodide, "Synteza Williamsona, K2CO3 w acetonie");
    const int32_t blocked =
        f.Pair(phenol, anisole, aux, "Williamson zablokowany");
    f.Pair(phenol, anisole, aux,
           "Metylowanie siarczanem dimetylu (metoda Williamsona w wersji "
           "przemyslowej), NaOH aq");
    // Blocked only after the next pair is stored; done earlier, the fixture would put that pair
    // into the emptied slot and no gap would remain to scan past.
    f.Block(phenol, anisole, blocked);
    // The lower-case spelling must not match "Williamson", but an empty phrase does find this
    // description.
    f.Pair(anisole, phenol, aux, "Demetylowanie: williamson tu nie pasuje");
    // An empty description is not found even by an empty phrase.
    f.Pair(iodide, iodide, aux, "");
  }
  QueryFixture f;
};

// The blanks typed before the phrase show on the screen but are not part of Phrase. The long
// description is wider than the row of 80 columns, so " aq" continues on the next one.
TEST_F(PhraseSearchTest, FindsTheExactCaseInEveryOddSlotAndEndsWithItsLine) {
  f.io.TypeLine("  Williamson");
  PhraseSearch(f.s);
  EXPECT_EQ(f.s.Phrase, "Williamson");
  EXPECT_EQ(f.Dump(),
            "Opcja: SZUKANIE FRAZY W OPISACH. Wazna jest wielkosc liter!\n"
            "Podaj fraze :  Williamson\n"
            "fenol+jodek metylu=anizol\n"
            "Synteza Williamsona, K2CO3 w acetonie\n"
            "fenol+K2CO3, aceton=anizol\n"
            "Metylowanie siarczanem dimetylu (metoda Williamsona w wersji "
            "przemyslowej), NaOH\n"
            " aq\n"
            "jodek metylu+fenol=anizol\n"
            "Synteza Williamsona, K2CO3 w acetonie\n"
            "Przeszukiwanie bazy dobieglo konca." +
                std::string(15, '\n'));
}

TEST_F(PhraseSearchTest, AnEmptyPhraseFindsEveryNonEmptyDescription) {
  // The comma makes a second item, so the prompt is repeated.
  f.io.TypeLine("a,b");
  // A quoted empty item is accepted and gives the empty phrase.
  f.io.TypeLine("\"\"");
  PhraseSearch(f.s);
  EXPECT_EQ(f.s.Phrase, "");
  EXPECT_EQ(f.Dump(),
            "Opcja: SZUKANIE FRAZY W OPISACH. Wazna jest wielkosc liter!\n"
            "Podaj fraze :a,b\n"
            "Redo from start\n"
            "Podaj fraze :\"\"\n"
            "fenol+jodek metylu=anizol\n"
            "Synteza Williamsona, K2CO3 w acetonie\n"
            "fenol+K2CO3, aceton=anizol\n"
            "Metylowanie siarczanem dimetylu (metoda Williamsona w wersji "
            "przemyslowej), NaOH\n"
            " aq\n"
            "anizol+K2CO3, aceton=fenol\n"
            "Demetylowanie: williamson tu nie pasuje\n"
            "jodek metylu+fenol=anizol\n"
            "Synteza Williamsona, K2CO3 w acetonie\n"
            "Przeszukiwanie bazy dobieglo konca." +
                std::string(11, '\n'));
}

TEST(DescriptionContainsTest, ComparesBytesWithoutFolding) {
  struct Case {
    const char* description;
    const char* phrase;
    bool found;
  };
  // The third case shows that a trailing blank counts as part of the phrase, the last that a
  // phrase longer than the description is not found.
  for (Case c : {Case{"Redukcja LiAlH4", "LiAlH4", true},
                 Case{"Redukcja LiAlH4", "lialh4", false},
                 Case{"Redukcja LiAlH4", "LiAlH4 ", false}, Case{"a", "", true},
                 Case{"", "", false}, Case{"ab", "abc", false}}) {
    EXPECT_EQ(DescriptionContains(c.description, c.phrase), c.found)
        << '"' << c.description << "\" / \"" << c.phrase << '"';
  }
}

}  // namespace
}  // namespace kompendium
