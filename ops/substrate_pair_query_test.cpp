/*
 * Runs the pair query against a small base on a scripted console and compares the screen text, the
 * tone and the session state. Two tests store the substrates directly and call the listing alone.
 * The last one types its way through both choosers, so its keys must come in the order in which
 * the prompts read them.
 */
#include "ops/substrate_pair_query.h"

#include <gtest/gtest.h>

#include "ops/query_fixture.h"
#include "platform/headless_console.h"
#include "platform/key_text.h"

namespace kompendium {
namespace {

// Leaves the session as a finished choice would, so that the listing runs without keys. The second
// name comes from the caller because the heading and the method lines print the stored name, not
// one looked up by code.
void Choose(QueryFixture& f, SubstanceCode s1, const std::string& s2_name,
            SubstanceCode s2) {
  f.s.Substrate1Code = s1;
  f.s.Substrate1Name = f.s.kb.NameOfCode(s1);
  f.s.Substrate2Code = s2;
  f.s.Substrate2Name = s2_name;
}

TEST(SubstratePairQueryTest,
     ListsTheMethodsWithThatSecondSubstrateUpToTheFirstEmptyPair) {
  QueryFixture f;
  const SubstanceCode toluene = f.Main("toluen");
  const SubstanceCode acid = f.Main("kwas benzoesowy");
  const SubstanceCode chloride = f.Main("chlorek benzylu");
  const SubstanceCode aldehyde = f.Main("benzaldehyd");
  const SubstanceCode permanganate = f.Aux("KMnO4");
  const SubstanceCode chlorine = f.Aux("Cl2, hv");
  // Shares the cell with the wanted method but stands before it: a pair with another second
  // substrate must be skipped without ending the scan.
  f.Pair(toluene, acid, chlorine, "nie ta para");
  f.Pair(toluene, acid, permanganate,
         "Utlenianie lancucha bocznego nadmanganianem potasu w srodowisku "
         "zasadowym, na goraco; zakwaszenie");
  f.Pair(toluene, chloride, chlorine, "Chlorowanie rodnikowe w swietle");
  // A blocked pair ends the scan of its cell here.
  const int32_t blocked =
      f.Pair(toluene, aldehyde, permanganate, "zablokowana");
  // Has the wanted second substrate, yet must stay unlisted because the blocked pair before it
  // ends the cell.
  f.Pair(toluene, aldehyde, permanganate, "za blokada");
  f.Block(toluene, aldehyde, blocked);
  f.Pair(acid, toluene, permanganate, "inny surowiec");

  Choose(f, toluene, "KMnO4", permanganate);
  f.s.MenuKey = "x";
  ShowPairMethods(f.s);

  EXPECT_EQ(f.Dump(),
            "Z surowcow:   >toluen<   i   >KMnO4<    moga powstac:\n"
            "toluen+KMnO4->kwas benzoesowy\n"
            "Utlenianie lancucha bocznego nadmanganianem potasu w srodowisku "
            "zasadowym, na go\n"
            "raco; zakwaszenie" +
                std::string(21, '\n'));
  // The long description wraps onto a second row but counts as one listed line: 2 at the start,
  // plus one for the names and one for the description, gives 4.
  EXPECT_EQ(f.s.ListLineCounter, 4);
  EXPECT_EQ(f.s.MenuKey, "");
  ASSERT_EQ(f.io.tones().size(), 1u);
  EXPECT_EQ(f.io.tones()[0].tone_hz, 1000);
  // One clock tick is 1 / 18.2 s, about 0.0549 s.
  EXPECT_NEAR(f.io.tones()[0].duration_s, 0.055, 0.001);
}

TEST(SubstratePairQueryTest,
     TheSameSubstanceTwiceFindsItsMethodsWithItselfOnly) {
  QueryFixture f;
  const SubstanceCode acetone = f.Main("aceton");
  const SubstanceCode dimer = f.Main("alkohol diacetonowy");
  const SubstanceCode oxide = f.Main("tlenek mezytylu");
  f.Pair(acetone, dimer, acetone, "Kondensacja aldolowa, Ba(OH)2");
  // Same first substrate but another second one, so this product must not appear.
  f.Pair(acetone, oxide, f.Aux("H2SO4"), "inny drugi substrat");
  Choose(f, acetone, "aceton", acetone);
  ShowPairMethods(f.s);
  EXPECT_EQ(f.Dump(),
            "Z surowcow:   >aceton<   i   >aceton<    moga powstac:\n"
            "aceton+aceton->alkohol diacetonowy\n"
            "Kondensacja aldolowa, Ba(OH)2" +
                std::string(22, '\n'));
}

TEST(SubstratePairQueryTest, AsksBothSubstratesUnderItsHeading) {
  QueryFixture f;
  f.FillMainTo(21);
  f.FillAuxTo(21);
  // Auxiliary codes start at 10001, so 10002 is auxiliary entry 2, the one the keys below pick.
  f.Pair(1, 5, 10002, "opis");
  // The script runs out in the first chooser: the prompt stands over the
  // heading's 17 blanks.
  EXPECT_THROW(SubstratePairQuery(f.s), ScriptEnd);
  EXPECT_EQ(f.io.screen().RowText(1),
            "Podaj surowiec_1:Procedura sprawdza, co moze powstac z dwoch "
            "substratow (S1+S2).");

  f.io.Type(kKeyEnter);  // entry 1 as S1
  f.io.Type(kKeyEsc);
  f.io.Type("s");  // any key but Enter offers the auxiliary list
  f.io.Type(ExtendedKey(scan::kDown));
  f.io.Type(kKeyEnter);  // auxiliary entry 2
  f.io.Type(kKeyEsc);
  SubstratePairQuery(f.s);
  EXPECT_EQ(f.s.Substrate2Code, 10002);
  EXPECT_EQ(f.s.MenuKey, "");
  EXPECT_EQ(f.io.screen().RowText(2).substr(0, 25),
            "filler 1+aux 2->filler 5 ");
}

}  // namespace
}  // namespace kompendium
