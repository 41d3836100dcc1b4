#include "sbml/substance_naming.h"

#include <gtest/gtest.h>

#include "sbml/formula.h"

namespace kompendium::sbml {
namespace {

TEST(CleanSpeciesNameTest, Table) {
  struct Case {
    const char* id;
    const char* name;
    const char* formula;
    const char* clean;
    const char* formula_from_name;
  };
  const Case cases[] = {
      {"M_glc__D_c", "D-Glucose", "C6H12O6", "D-Glucose", ""},
      // Older exports: prefix, underscores, appended formula.
      {"M_glc__D_c", "M_D_Glucose_C6H12O6", "C6H12O6", "D Glucose", ""},
      {"M_glc__D_c", "M_D_Glucose_C6H12O6", "", "D Glucose", "C6H12O6"},
      {"M_x_c", "M_L_DASH_Lactate_LPAREN_2_RPAREN_", "", "L-Lactate(2)", ""},
      {"M_x_c", "M_N__45__acetyl", "", "N-acetyl", ""},
      // Without a digit the last word is a name, not a formula.
      {"M_x_c", "M_Coenzyme_A", "", "Coenzyme A", ""},
      // The formula appended with a blank.
      {"M_h2o_c", "H2O H2O", "H2O", "H2O", ""},
      {"M_atp_c", "ATP C10H12N5O13P3", "C10H12N5O13P3", "ATP", ""},
      {"M_atp_c", "ATP C10H12N5O13P3", "", "ATP C10H12N5O13P3", ""},
      // No name: the id without prefix and compartment suffix.
      {"M_glc__D_e", "", "", "glc__D", ""},
      {"glc", "", "", "glc", ""},
      // What an item of the data files cannot hold.
      {"M_x_c", " say \"hi\"\tthere\n", "", "say 'hi' there", ""},
  };
  for (const Case& c : cases) {
    Species s;
    s.id = c.id;
    s.name = c.name;
    s.formula = c.formula;
    s.compartment = s.id.size() > 2 ? s.id.substr(s.id.size() - 1) : "";
    const CleanName clean = CleanSpeciesName(s);
    EXPECT_EQ(clean.name, c.clean) << c.name;
    EXPECT_EQ(clean.formula_from_name, c.formula_from_name) << c.name;
  }
}

TEST(ParseFormulaTest, Table) {
  using Counts = std::map<std::string, int>;
  EXPECT_EQ(ParseFormula("C6H12O6"), (Counts{{"C", 6}, {"H", 12}, {"O", 6}}));
  EXPECT_EQ(ParseFormula("C10H12N5O13P3"),
            (Counts{{"C", 10}, {"H", 12}, {"N", 5}, {"O", 13}, {"P", 3}}));
  EXPECT_EQ(ParseFormula("CH3CoCl"),
            (Counts{{"C", 1}, {"H", 3}, {"Co", 1}, {"Cl", 1}}));
  EXPECT_EQ(ParseFormula("(C5H8)n"), (Counts{{"C", 5}, {"H", 8}}));
  EXPECT_EQ(ParseFormula("C15H26O2R"),
            (Counts{{"C", 15}, {"H", 26}, {"O", 2}, {"R", 1}}));
  EXPECT_EQ(ParseFormula(""), Counts{});
}

}  // namespace
}  // namespace kompendium::sbml
