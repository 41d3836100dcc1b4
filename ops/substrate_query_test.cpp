/*
 * Checks both listing forms, the paging, the closing key wait and the prompt of the substrate
 * query. The fixture builds a base around one first substrate and stores it as the chosen one, so
 * most tests call the listing directly. Tests that need another base or an unanswered prompt make
 * a fixture of their own.
 */
#include "ops/substrate_query.h"

#include <gtest/gtest.h>

#include "ops/query_fixture.h"
#include "platform/key_text.h"
#include "platform/program_end.h"

namespace kompendium {
namespace {

struct SubstrateQueryTest : ::testing::Test {
  void SetUp() override {
    chloride = f.Main("chlorek benzylu");
    alcohol = f.Main("alkohol benzylowy");
    nitrile = f.Main("fenyloacetonitryl");
    ether = f.Main("eter dibenzylowy (produkt uboczny)");
    cyanide = f.Aux("NaCN w DMSO");
    f.Pair(chloride, alcohol, f.Aux("NaOH aq"),
           "Hydroliza w wodnym roztworze wodorotlenku sodu, wrzenie");
    f.Pair(chloride, nitrile, cyanide, "Substytucja nukleofilowa SN2");
    // The first pair of this cell gets blocked, so the cell counts as empty and the ether must not
    // be listed, although a second pair follows.
    const int32_t blocked = f.Pair(chloride, ether, alcohol, "zablokowana");
    f.Pair(chloride, ether, alcohol, "za blokada");
    f.Block(chloride, ether, blocked);
    // Here the chosen substance is the product, not the first substrate, so the method must not be
    // listed.
    f.Pair(alcohol, chloride, f.Aux("SOCl2"), "inny surowiec");
    f.s.Substrate1Code = chloride;
    f.s.Substrate1Name = "chlorek benzylu";
    // Starts non-empty so that a test can see the listing clear it.
    f.s.MenuKey = "m";
  }
  QueryFixture f;
  SubstanceCode chloride = 0, alcohol = 0, nitrile = 0, ether = 0, cyanide = 0;
};

TEST_F(SubstrateQueryTest, OneLineFormCutsAtColumnsTwentyFiveAndForty) {
  ShowSubstrateMethods(f.s);
  EXPECT_EQ(f.Dump(),
            "Z surowca:   >CHLOREK BENZYLU<    moga powstac:\n"
            "CHLOREK BENZYLU+NaOH aq ->alkohol benzy\u2592Hydroliza w wodnym "
            "roztworze wodorotle\n"
            "CHLOREK BENZYLU+NaCN w D->fenyloacetoni\u2592Substytucja "
            "nukleofilowa SN2\n" +
                std::string(21, '\n'));
  EXPECT_EQ(f.s.MenuKey, "");
  // Two methods of one line each, counted from 2.
  EXPECT_EQ(f.s.ListLineCounter, 4);
}

TEST_F(SubstrateQueryTest, SwitchTGivesTwoLineBlocksInYellowAndWhite) {
  // Only the exact "T" selects blocks. Each of these values must give the one-line form,
  // recognised by its mark, character 177, at column 40.
  for (const char* other : {"t", "", "TT"}) {
    QueryFixture g;
    const SubstanceCode a = g.Main("a");
    g.Pair(a, g.Main("b"), 10001, "x");
    g.s.Substrate1Code = 1;
    g.s.kb.ListingSwitch = other;
    ShowSubstrateMethods(g.s);
    EXPECT_EQ(g.io.screen().CharAt(2, 40), 177) << "switch " << other;
  }
  f.s.kb.ListingSwitch = "T";
  // Replaces the text of the first method with 82 characters; the row holds 80, so the 79 d's and
  // the "c" of "cut" remain.
  f.s.kb.Descriptions[1] = std::string(79, 'd') + "cut";
  ShowSubstrateMethods(f.s);
  EXPECT_EQ(f.Dump(),
            "Z surowca:   >CHLOREK BENZYLU<    moga powstac:\n"
            "CHLOREK BENZYLU    +  NaOH aq          ->  ALKOHOL BENZYLOWY\n" +
                std::string(79, 'd') +
                "c\n"
                "CHLOREK BENZYLU    +  NaCN w DMSO      ->  FENYLOACETONITRYL\n"
                "Substytucja nukleofilowa SN2" +
                std::string(20, '\n'));
  // The names in yellow, the description in 7.
  for (int col : {1, 15, 20, 29, 40, 60}) {
    EXPECT_EQ(f.io.screen().AttrAt(2, col), 0x0E) << "column " << col;
  }
  EXPECT_EQ(f.io.screen().AttrAt(3, 1), 0x07);
  // The drawing colour must be back at 7 after the last block, or later text would come out
  // yellow.
  EXPECT_EQ(f.io.screen().fg(), 7);
}

TEST_F(SubstrateQueryTest, SwitchTHoldsElevenMethodsAPage) {
  QueryFixture g;
  g.FillMainTo(13);
  // Twelve methods, one more than a page holds. Below the heading, method k starts at row 2k, so
  // the eleventh, with product 12, starts at row 22. The script has no key for the wait at the end
  // of the page, which stops the listing there.
  for (SubstanceCode p = 2; p <= 13; ++p) g.Pair(1, p, 10001, "opis");
  g.Aux("aux");
  g.s.Substrate1Code = 1;
  g.s.kb.ListingSwitch = "T";
  EXPECT_THROW(ShowSubstrateMethods(g.s), ScriptEnd);
  EXPECT_EQ(g.io.screen().RowText(22).substr(0, 12), "FILLER 1    ");
  EXPECT_EQ(g.io.screen().RowText(22).substr(39, 13), "->  FILLER 12");
}

TEST_F(SubstrateQueryTest, SwallowsAKeyTypedWithinTwoTenthsOfASecond) {
  const double now_s = f.io.NowSeconds();
  // Falls inside the 0.2 second wait and is consumed; the key at 0.5 seconds further down comes
  // after the wait and stays in the queue.
  f.io.TypeAt(now_s + 0.1, "p");
  ShowSubstrateMethods(f.s);
  EXPECT_EQ(f.io.keys_left(), 0u);
  EXPECT_EQ(f.s.MenuKey, "");

  const double later_s = f.io.NowSeconds();
  f.io.TypeAt(later_s + 0.5, "p");
  ShowSubstrateMethods(f.s);
  EXPECT_EQ(f.io.keys_left(), 1u);
}

TEST_F(SubstrateQueryTest, AsksTheFirstSubstrateUnderItsHeading) {
  QueryFixture g;
  g.FillMainTo(21);
  EXPECT_THROW(SubstrateQuery(g.s), ScriptEnd);
  EXPECT_EQ(g.io.screen().RowText(1),
            "Podaj surowiec_1:Procedura sprawdza, co moze powstac z danego "
            "substratu (S1).   ");
  // Esc leaves the chooser with nothing marked, which ends the operation by an exception before
  // any listing.
  g.io.Type(kKeyEsc);
  EXPECT_THROW(SubstrateQuery(g.s), OperationAbandoned);
  EXPECT_EQ(g.io.screen().RowText(3).substr(39, 20), "Zaden nie wybrany!  ");
}

}  // namespace
}  // namespace kompendium
