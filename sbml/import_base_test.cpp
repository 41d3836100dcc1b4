// The mapping rules of the import, each on a small model written out in the
// test.
#include "sbml/import_base.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "kb/kb_test_support.h"
#include "kb/load_knowledge_base.h"
#include "sbml/base_files.h"
#include "sbml/recording_reporter.h"
#include "sbml/sbml_test_support.h"

namespace kompendium::sbml {
namespace {

using testing_support::Level3;
using testing_support::ReactionXml;
using testing_support::ReadOrFail;
using testing_support::SpeciesXml;

// Feeds small SBML models to the importer and checks what comes out: methods, substance lists,
// descriptions, drop reasons and limits. Most tests build model text with the shared XML helpers,
// pass it through ImportOrFail with the default currency list, and compare the flattened result of
// Triples. Models that must be refused, and the large model built in memory, call ImportModel
// directly. The large one goes on through WriteBaseFiles and LoadKnowledgeBase, so its limits are
// proved against a real load. The arithmetic of ComputeLimits has a table test of its own at the
// end.
ImportedBase ImportOrFail(const std::string& sbml_text,
                          const ImportOptions& options = {}) {
  auto result =
      ImportModel(ReadOrFail(sbml_text), CurrencyList::Default(), options);
  // ADD_FAILURE is used because FAIL returns without a value and cannot stand in a function that
  // returns one. The failure is recorded, but the caller goes on with an empty base.
  if (auto* e = std::get_if<ImportError>(&result)) {
    ADD_FAILURE() << e->message;
    return {};
  }
  return std::get<ImportedBase>(result);
}

// Keeps the order of the methods, so a comparison with a list checks their order as well.
// Descriptions are left out and tested on their own.
std::vector<std::string> Triples(const ImportedBase& base) {
  std::vector<std::string> out;
  for (const Method& m : base.methods) {
    out.push_back(m.s1 + " | " + m.p + " | " + m.s2);
  }
  return out;
}

// Glucose, its phosphate, the triose phosphates and the currency they meet.
const std::string kSugarSpecies =
    SpeciesXml("M_glc__D_c", "D-Glucose", "C6H12O6") +
    SpeciesXml("M_glc__D_e", "D-Glucose", "C6H12O6", "e") +
    SpeciesXml("M_g6p_c", "D-Glucose 6-phosphate", "C6H11O9P") +
    SpeciesXml("M_fdp_c", "D-Fructose 1,6-bisphosphate", "C6H10O12P2") +
    SpeciesXml("M_dhap_c", "Dihydroxyacetone phosphate", "C3H5O6P") +
    SpeciesXml("M_g3p_c", "Glyceraldehyde 3-phosphate", "C3H5O6P") +
    SpeciesXml("M_pep_c", "Phosphoenolpyruvate", "C3H2O6P") +
    SpeciesXml("M_pyr_c", "Pyruvate", "C3H3O3") +
    SpeciesXml("M_2pg_c", "D-Glycerate 2-phosphate", "C3H4O7P") +
    SpeciesXml("M_atp_c", "ATP C10H12N5O13P3", "C10H12N5O13P3") +
    SpeciesXml("M_adp_c", "ADP C10H12N5O10P2", "C10H12N5O10P2") +
    SpeciesXml("M_h2o_c", "H2O H2O", "H2O") + SpeciesXml("M_h_c", "H+", "H") +
    SpeciesXml("M_pi_c", "Phosphate", "HO4P");

// The fbc bounds: an upper bound of at most 0 stops the forward direction,
// a lower bound below 0 then runs it backwards, both at 0 switch it off.
TEST(ImportModelTest, FluxBoundsChooseTheDirections) {
  // The flux bound attributes of a reaction name parameters by id, so these three must be in the
  // model for the bounds to have values.
  const std::string parameters =
      "<listOfParameters>"
      "<parameter id=\"minus\" value=\"-1000\" constant=\"true\"/>"
      "<parameter id=\"zero\" value=\"0\" constant=\"true\"/>"
      "<parameter id=\"plus\" value=\"1000\" constant=\"true\"/>"
      "</listOfParameters>";
  // A reaction without bounds beside it, so that every model gives a base.
  const std::string on = "Phosphoenolpyruvate | D-Glycerate 2-phosphate | brak";
  // R_X is written as irreversible (the false passed to ReactionXml), so its backward method in
  // the second case comes from the bounds alone. In the third case R_X gives nothing, and without
  // R_ON the import would end in an error instead of a base.
  const struct {
    const char* lower;
    const char* upper;
    std::vector<std::string> triples;
  } cases[] = {
      {"zero", "plus", {"D-Glucose 6-phosphate | Pyruvate | brak", on}},
      {"minus", "zero", {"Pyruvate | D-Glucose 6-phosphate | brak", on}},
      {"zero", "zero", {on}},
  };
  for (const auto& c : cases) {
    std::string model =
        Level3(kSugarSpecies,
               ReactionXml("R_X", "M_g6p_c", "M_pyr_c", false,
                           std::string("fbc:lowerFluxBound=\"") + c.lower +
                               "\" fbc:upperFluxBound=\"" + c.upper + "\"") +
                   ReactionXml("R_ON", "M_pep_c", "M_2pg_c"));
    // Relies on Level3 writing the tag exactly as "<listOfSpecies>". Without a match find returns
    // npos, and insert then throws std::out_of_range.
    model.insert(model.find("<listOfSpecies>"), parameters);
    EXPECT_EQ(Triples(ImportOrFail(model)), c.triples)
        << c.lower << " " << c.upper;
  }
}

TEST(ImportModelTest, MethodsFollowTheCarbonSkeleton) {
  // The order of the reactants is chosen so that position alone would give wrong answers: ATP
  // stands before glucose in R_HEX1, and external glucose stands before phosphoenolpyruvate in
  // R_GLCpts.
  const ImportedBase base = ImportOrFail(Level3(
      kSugarSpecies,
      // S2: an auxiliary reactant when there is one main reactant.
      ReactionXml("R_HEX1", "M_atp_c M_glc__D_c", "M_adp_c M_g6p_c M_h_c") +
          // Two main reactants: the one nearer in carbon is S1 of each
          // product, the other its S2; glucose enters from outside.
          ReactionXml("R_GLCpts", "M_glc__D_e M_pep_c", "M_g6p_c M_pyr_c") +
          // Reversible: both directions; one main product each side gives
          // "brak" forwards; backwards the equal triose phosphates keep their
          // order in the reaction.
          ReactionXml("R_FBA", "M_fdp_c", "M_dhap_c M_g3p_c", true) +
          // Backwards the water is the auxiliary S2.
          ReactionXml("R_ENO", "M_2pg_c", "M_h2o_c M_pep_c", true)));
  // Methods follow the order of the reactions, forwards before backwards, then the order of the
  // products. For pyruvate (3 carbons) glucose and phosphoenolpyruvate both share 3 carbons, so
  // the closer count decides: a difference of 0 beats 3, and phosphoenolpyruvate is S1. For
  // glucose 6-phosphate the shared carbons are 6 against 3, so glucose is S1. ADP, H+ and H2O are
  // auxiliary and give no method as products.
  EXPECT_EQ(Triples(base), (std::vector<std::string>{
                               "D-Glucose | D-Glucose 6-phosphate | ATP",
                               "D-Glucose | D-Glucose 6-phosphate | "
                               "Phosphoenolpyruvate",
                               "Phosphoenolpyruvate | Pyruvate | D-Glucose",
                               "D-Fructose 1,6-bisphosphate | Dihydroxyacetone "
                               "phosphate | brak",
                               "D-Fructose 1,6-bisphosphate | Glyceraldehyde "
                               "3-phosphate | brak",
                               "Dihydroxyacetone phosphate | D-Fructose "
                               "1,6-bisphosphate | Glyceraldehyde 3-phosphate",
                               "D-Glycerate 2-phosphate | Phosphoenolpyruvate "
                               "| brak",
                               "Phosphoenolpyruvate | D-Glycerate 2-phosphate "
                               "| H2O",
                           }));
  // Every substance of a kept reaction is listed once, main ones first,
  // each list by name, the placeholder last.
  std::vector<std::string> names;
  // The prefix lets one list check both the kind of a substance and its place.
  for (const SubstanceNote& s : base.substances) {
    names.push_back((s.auxiliary ? "aux " : "main ") + s.name);
  }
  // Phosphate is among the species of the model but in none of these reactions, so it is not
  // listed. "H+" comes before "H2O" because "+" sorts before "2", and a name comes before a longer
  // one that begins with it, as with D-Glucose.
  EXPECT_EQ(
      names,
      (std::vector<std::string>{
          "main D-Fructose 1,6-bisphosphate", "main D-Glucose",
          "main D-Glucose 6-phosphate", "main D-Glycerate 2-phosphate",
          "main Dihydroxyacetone phosphate", "main Glyceraldehyde 3-phosphate",
          "main Phosphoenolpyruvate", "main Pyruvate", "aux ADP", "aux ATP",
          "aux H+", "aux H2O", "aux brak"}));
  // Index 1 is D-Glucose in the sorted list. With compartments merged, the two species share the
  // id without its suffix and become one substance that keeps both model ids.
  EXPECT_EQ(base.substances[1].species_ids,
            (std::vector<std::string>{"M_glc__D_c", "M_glc__D_e"}));
  EXPECT_EQ(base.substances[1].formula, "C6H12O6");
  // The fullest cell, counted with the exchanged forms that the loader adds
  // for main second substrates: (glucose, glucose 6-phosphate) holds two;
  // the exchanged forms of the PTS methods fall into cells of their own.
  EXPECT_EQ(base.report.largest_cell_methods, 2);
  EXPECT_EQ(base.report.largest_cell_s1, "D-Glucose");
  EXPECT_EQ(base.report.largest_cell_p, "D-Glucose 6-phosphate");
  EXPECT_EQ(base.report.reactions_kept, 4);
  EXPECT_EQ(base.report.main_substances, 8);
  // The placeholder counts: ADP, ATP, H+, H2O and "brak" make five.
  EXPECT_EQ(base.report.aux_substances, 5);
}

TEST(ImportModelTest, DropRulesAndTheirReasons) {
  // M_a_c and M_a_e merge into one substance A, which is what makes a move between them a
  // transport. M_a_b is a boundary species and takes no part in any reaction.
  const std::string species =
      SpeciesXml("M_a_c", "A", "C4H8O2") +
      SpeciesXml("M_a_e", "A", "C4H8O2", "e") +
      SpeciesXml("M_b_c", "B", "C4H6O2") + SpeciesXml("M_x_c", "X", "C2H4") +
      SpeciesXml("M_a_b", "A outside", "C4H8O2", "e",
                 "boundaryCondition=\"true\"") +
      SpeciesXml("M_atp_c", "ATP") + SpeciesXml("M_adp_c", "ADP") +
      SpeciesXml("M_h2o_c", "H2O") + SpeciesXml("M_pi_c", "Phosphate");
  // Each reaction aims at one rule. R_supply loses its boundary reactant, is left with an empty
  // side and counts as exchange. R_out, R_made and R_ATPM are caught by their SBO terms, R_growth
  // by its name in capitals. R_Aabc has A on both sides with only currency beside it. R_PIfix
  // makes the main substance X, but from auxiliary reactants alone. R_keep still has a main
  // product, but A is also its reactant.
  const ImportedBase base = ImportOrFail(Level3(
      species, ReactionXml("R_AB", "M_a_c M_atp_c", "M_b_c M_adp_c") +
                   ReactionXml("R_EX_a_e", "M_a_e", "") +
                   ReactionXml("R_supply", "M_a_b", "M_a_e") +
                   ReactionXml("R_out", "M_b_c", "M_a_e", false,
                               "sboTerm=\"SBO:0000627\"") +
                   ReactionXml("R_DM_b_c", "M_b_c", "M_a_c") +
                   ReactionXml("R_SK_b_c", "M_b_c", "M_a_c", true) +
                   ReactionXml("R_sink_x", "M_b_c", "M_a_c") +
                   ReactionXml("R_growth", "M_a_c", "M_b_c", false, "",
                               "Cell BIOMASS objective") +
                   ReactionXml("R_made", "M_a_c", "M_b_c", false,
                               "sboTerm=\"SBO:0000629\"") +
                   ReactionXml("R_ATPM", "M_atp_c M_h2o_c", "M_adp_c M_pi_c",
                               false, "sboTerm=\"SBO:0000630\"") +
                   ReactionXml("R_Aabc", "M_a_e M_atp_c M_h2o_c",
                               "M_a_c M_adp_c M_pi_c") +
                   ReactionXml("R_ADK", "M_atp_c M_h2o_c", "M_adp_c M_pi_c") +
                   ReactionXml("R_PIfix", "M_pi_c M_atp_c", "M_x_c") +
                   ReactionXml("R_keep", "M_a_c M_b_c", "M_a_c M_h2o_c")));
  std::vector<std::string> skipped;
  for (const SkippedElement& s : base.report.skipped) {
    skipped.push_back(s.kind + " " + s.id + ": " + s.reason);
  }
  // Boundary species come first, then the reactions in model order, then species that no kept
  // reaction uses. M_a_e occurs only in dropped reactions and is still not reported, because its
  // merged substance A is used by R_AB.
  EXPECT_EQ(skipped,
            (std::vector<std::string>{
                "species M_a_b: warunek brzegowy (poza siecia)",
                "reaction R_EX_a_e: wymiana",
                "reaction R_supply: wymiana",
                "reaction R_out: wymiana",
                "reaction R_DM_b_c: zapotrzebowanie",
                "reaction R_SK_b_c: ujscie",
                "reaction R_sink_x: ujscie",
                "reaction R_growth: biomasa",
                "reaction R_made: biomasa",
                "reaction R_ATPM: pseudoreakcja",
                "reaction R_Aabc: transport",
                "reaction R_ADK: tylko substancje pomocnicze na jednej stronie",
                "reaction R_PIfix: tylko substancje pomocnicze na jednej "
                "stronie",
                "reaction R_keep: bez nowego produktu glownego",
                "species M_x_c: tylko w pominietych reakcjach lub w zadnej",
                "species M_h2o_c: tylko w pominietych reakcjach lub w zadnej",
                "species M_pi_c: tylko w pominietych reakcjach lub w zadnej",
            }));
  const auto& dropped = base.report.dropped;
  // The counts stand in the order of DropRule. They add up to 13, which with the one kept reaction
  // gives the 14 read.
  EXPECT_EQ(std::vector<int>(dropped.begin(), dropped.end()),
            (std::vector<int>{3, 1, 2, 2, 1, 1, 2, 1}));
  EXPECT_EQ(base.report.reactions_read, 14);
  EXPECT_EQ(base.report.reactions_kept, 1);
  EXPECT_EQ(Triples(base), (std::vector<std::string>{"A | B | ATP"}));
}

// A reaction with an EC annotation, a gene rule of the fbc package and a
// group, and a second enzyme for the same step.
const std::string kAnnotatedReactions = R"(
      <reaction metaid="R_PGI" id="R_PGI" name="glucose-6-phosphate isomerase"
                reversible="true" fast="false">
        <annotation>
          <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"
                   xmlns:bqbiol="http://biomodels.net/biology-qualifiers/">
            <rdf:Description rdf:about="#R_PGI"><bqbiol:is><rdf:Bag>
              <rdf:li rdf:resource="http://identifiers.org/ec-code/5.3.1.9"/>
            </rdf:Bag></bqbiol:is></rdf:Description>
          </rdf:RDF>
        </annotation>
        <listOfReactants>
          <speciesReference species="M_g6p_c" stoichiometry="1" constant="true"/>
        </listOfReactants>
        <listOfProducts>
          <speciesReference species="M_f6p_c" stoichiometry="1" constant="true"/>
        </listOfProducts>
        <fbc:geneProductAssociation>
          <fbc:or>
            <fbc:geneProductRef fbc:geneProduct="G_b4025"/>
            <fbc:geneProductRef fbc:geneProduct="G_b0001"/>
          </fbc:or>
        </fbc:geneProductAssociation>
      </reaction>
      <reaction id="R_PGI2" name="second isomerase, with a "quoted" name"
                reversible="false" fast="false">
        <listOfReactants>
          <speciesReference species="M_g6p_c" stoichiometry="1" constant="true"/>
        </listOfReactants>
        <listOfProducts>
          <speciesReference species="M_f6p_c" stoichiometry="1" constant="true"/>
        </listOfProducts>
      </reaction>)";

// The gene rule refers to the ids G_b4025 and G_b0001, while the description shows their labels.
// The group has R_PGI as its only member, so the text of R_PGI2 carries no bracketed group.
const std::string kAnnotatedLists = R"(
    <fbc:listOfGeneProducts>
      <fbc:geneProduct fbc:id="G_b4025" fbc:label="b4025"/>
      <fbc:geneProduct fbc:id="G_b0001" fbc:label="b0001"/>
    </fbc:listOfGeneProducts>
    <groups:listOfGroups>
      <groups:group groups:id="g1" groups:name="Glycolysis" groups:kind="partonomy">
        <groups:listOfMembers>
          <groups:member groups:idRef="R_PGI"/>
        </groups:listOfMembers>
      </groups:group>
    </groups:listOfGroups>)";

TEST(ImportModelTest, DescriptionsNameTheReactionAndEqualMethodsAreJoined) {
  std::string text =
      Level3(SpeciesXml("M_g6p_c", "D-Glucose 6-phosphate", "C6H11O9P") +
                 SpeciesXml("M_f6p_c", "D-Fructose 6-phosphate", "C6H11O9P"),
             kAnnotatedReactions, kAnnotatedLists);
  // The quotes inside the attribute are written as entities.
  const std::string quoted = "a \"quoted\" name";
  // A bare double quote would end the name attribute early and the XML would not parse.
  text.replace(text.find(quoted), quoted.size(), "a &quot;quoted&quot; name");
  const ImportedBase base = ImportOrFail(text);
  // Stops the test here if the count is wrong, since the checks below index both methods.
  ASSERT_EQ(base.methods.size(), 2u);
  EXPECT_EQ(Triples(base),
            (std::vector<std::string>{
                "D-Glucose 6-phosphate | D-Fructose 6-phosphate | brak",
                "D-Fructose 6-phosphate | D-Glucose 6-phosphate | brak"}));
  // R_PGI forwards and R_PGI2 have the same S1, P and S2, so they share one method at the place of
  // the first, their texts joined by " | ". The double quotes of the name come out as single ones;
  // in reakcje.txt the description itself stands between double quotes.
  EXPECT_EQ(base.methods[0].description,
            "R_PGI; glucose-6-phosphate isomerase; EC 5.3.1.9; geny: (b4025 "
            "or b0001); [Glycolysis] | R_PGI2; second isomerase, with a "
            "'quoted' name");
  EXPECT_EQ(base.methods[1].description,
            "R_PGI (odwrotnie); glucose-6-phosphate isomerase; EC 5.3.1.9; "
            "geny: (b4025 or b0001); [Glycolysis]");
  // Three before the merge: R_PGI forwards, R_PGI backwards and R_PGI2. The two forward ones
  // become one.
  EXPECT_EQ(base.report.methods_before_merge, 3);
  EXPECT_EQ(base.report.methods_written, 2);

  ImportOptions shorter;
  // The limit includes the mark of the cut: "R_PGI (odwrotnie); glucose-6" is 28 characters, and
  // ".." brings it to 30.
  shorter.description_length = 30;
  const ImportedBase cut = ImportOrFail(text, shorter);
  EXPECT_EQ(cut.methods[1].description, "R_PGI (odwrotnie); glucose-6..");
}

TEST(ImportModelTest, NamesAreUniqueAndCompartmentsKeptOnRequest) {
  // M_glc__L_c carries the same name as the D form on purpose, one species is named like the
  // placeholder, and M_g6p_c has no name. Each would give a doubtful name if taken as it stands.
  const std::string text =
      Level3(SpeciesXml("M_glc__D_c", "D-Glucose", "C6H12O6") +
                 SpeciesXml("M_glc__D_e", "D-Glucose", "C6H12O6", "e") +
                 SpeciesXml("M_glc__L_c", "D-Glucose", "C6H12O6") +
                 SpeciesXml("M_brak_c", "brak", "C2H6") +
                 SpeciesXml("M_g6p_c", "", "C6H11O9P") +
                 SpeciesXml("M_atp_c", "ATP") + SpeciesXml("M_adp_c", "ADP"),
             ReactionXml("R_GLCt", "M_glc__D_e M_atp_c", "M_glc__D_c M_adp_c") +
                 ReactionXml("R_HEX", "M_glc__D_c M_atp_c", "M_g6p_c M_adp_c") +
                 ReactionXml("R_ISO", "M_glc__L_c M_brak_c", "M_g6p_c"));
  // Merged: the transport is dropped; equal names get the id, a species
  // without a name is called by its id.
  EXPECT_EQ(
      Triples(ImportOrFail(text)),
      (std::vector<std::string>{"D-Glucose | g6p | ATP",
                                "D-Glucose (glc__L) | g6p | brak (brak)"}));

  ImportOptions keep;
  // With compartments kept, glucose outside and inside are two substances, so R_GLCt is no longer
  // a transport and gives a method.
  keep.keep_compartments = true;
  // The id added to an equal name is now the whole species id, M_glc__L_c. "brak [c]" differs from
  // the placeholder through its compartment and needs no id.
  EXPECT_EQ(Triples(ImportOrFail(text, keep)),
            (std::vector<std::string>{
                "D-Glucose [e] | D-Glucose [c] | ATP [c]",
                "D-Glucose [c] | g6p [c] | ATP [c]",
                "D-Glucose [c] (M_glc__L_c) | g6p [c] | brak [c]"}));
}

TEST(ImportModelTest, OlderExportsWithNotesAndMangledNames) {
  // Here the details come from places other than the fbc and groups packages: formula, charge,
  // genes, EC number and subsystem from notes, and further formulas from the ends of the species
  // names. The reaction has no reversible attribute.
  const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<sbml xmlns="http://www.sbml.org/sbml/level2/version4" level="2" version="4">
  <model id="old_export">
    <listOfCompartments><compartment id="c"/></listOfCompartments>
    <listOfSpecies>
      <species id="M_glc_DASH_D_c" name="M_D_DASH_Glucose_C6H12O6" compartment="c">
        <notes><html:body xmlns:html="http://www.w3.org/1999/xhtml">
          <html:p>FORMULA: C6H12O6</html:p><html:p>CHARGE: 0</html:p>
        </html:body></notes>
      </species>
      <species id="M_g6p_c" name="M_D_Glucose_6_phosphate_C6H11O9P" compartment="c"/>
      <species id="M_atp_c" name="M_ATP_C10H12N5O13P3" compartment="c"/>
      <species id="M_adp_c" name="M_ADP_C10H12N5O10P2" compartment="c"/>
    </listOfSpecies>
    <listOfReactions>
      <reaction id="R_HEX1" name="R_hexokinase">
        <notes><html:body xmlns:html="http://www.w3.org/1999/xhtml">
          <html:p>GENE_ASSOCIATION: b2388</html:p>
          <html:p>EC Number: 2.7.1.1</html:p>
          <html:p>SUBSYSTEM: Glycolysis/Gluconeogenesis</html:p>
        </html:body></notes>
        <listOfReactants>
          <speciesReference species="M_glc_DASH_D_c"/>
          <speciesReference species="M_atp_c"/>
        </listOfReactants>
        <listOfProducts>
          <speciesReference species="M_g6p_c"/>
          <speciesReference species="M_adp_c"/>
        </listOfProducts>
      </reaction>
    </listOfReactions>
  </model>
</sbml>
)";
  const ImportedBase base = ImportOrFail(text);
  // Level 2 reactions are reversible unless they say otherwise.
  EXPECT_EQ(Triples(base), (std::vector<std::string>{
                               "D-Glucose | D Glucose 6 phosphate | ATP",
                               "D Glucose 6 phosphate | D-Glucose | ADP"}));
  // Only species names are cleaned, so the name of the reaction keeps its "R_". The subsystem from
  // the notes takes the bracketed place that a group has in newer models.
  EXPECT_EQ(base.methods[0].description,
            "R_HEX1; R_hexokinase; EC 2.7.1.1; geny: b2388; "
            "[Glycolysis/Gluconeogenesis]");
  // Two main and two auxiliary substances. There is no "brak", since ATP serves as S2 forwards and
  // ADP backwards.
  ASSERT_EQ(base.substances.size(), 4u);
  // "D Glucose 6 phosphate" comes before "D-Glucose" because a space sorts before a hyphen.
  EXPECT_EQ(base.substances[0].name, "D Glucose 6 phosphate");
  EXPECT_EQ(base.substances[0].formula, "C6H11O9P");  // from the name
  EXPECT_EQ(base.substances[1].formula, "C6H12O6");
  // The charge is optional, and an empty one does not equal 0. The check therefore shows that the
  // zero was read from the notes.
  EXPECT_EQ(base.substances[1].charge, 0);
}

TEST(ImportModelTest, ModelsThatGiveNoBase) {
  const ImportOptions options;
  // One model has no reactions at all, the other has one that is dropped as exchange. The two
  // cases have separate messages, so a user can tell an empty model from one that the rules
  // emptied.
  const std::string no_reactions = Level3(SpeciesXml("M_a_c", "A"), "");
  const std::string all_dropped =
      Level3(SpeciesXml("M_a_c", "A"), ReactionXml("R_EX_a_c", "M_a_c", ""));
  for (const auto& [text, message] :
       std::vector<std::pair<std::string, std::string>>{
           {no_reactions, "Model *test_model* nie zawiera reakcji."},
           {all_dropped,
            "Zadna reakcja modelu *test_model* nie daje metody "
            "(wszystkie pominiete)."}}) {
    // ImportModel is called directly because ImportOrFail would count the expected error as a test
    // failure.
    auto result =
        ImportModel(ReadOrFail(text), CurrencyList::Default(), options);
    // Guards the next line, where std::get throws if the result holds a base.
    ASSERT_TRUE(std::holds_alternative<ImportError>(result));
    EXPECT_EQ(std::get<ImportError>(result).message, message);
  }
}

TEST(ImportModelTest, AModelBeyondTheSixteenBitCodesLoads) {
  // 10000 main substances: one more than 16-bit codes could name, so the
  // base takes 32-bit codes with its reagents from 100000 on.
  Model model;
  model.id = "large";
  // Each turn adds two main substances and one irreversible reaction between them, which makes
  // 10000 main substances and 5000 methods, each alone in its cell.
  for (int i = 0; i < 5000; ++i) {
    const std::string a = "a" + std::to_string(i), b = "b" + std::to_string(i);
    // These initializers go by position, so a change to the field order of the model structs must
    // be followed here.
    model.species.push_back({a, a, "c", "C2H6", {}, {}, false});
    model.species.push_back({b, b, "c", "C2H4", {}, {}, false});
    model.reactions.push_back({"R" + std::to_string(i),
                               "",
                               -1,
                               false,
                               true,
                               {{a, 1}},
                               {{b, 1}},
                               {},
                               "",
                               {}});
  }
  auto result = ImportModel(model, CurrencyList::Default(), {});
  // FAIL leaves the test at once, so std::get below is reached only with a base.
  if (auto* e = std::get_if<ImportError>(&result)) FAIL() << e->message;
  const ImportedBase& base = std::get<ImportedBase>(result);
  const BaseLimits& limits = base.report.limits;
  // 10000 main and a quarter more give 12500. The one auxiliary substance, "brak", gets room for
  // 50 more, and 51 is rounded up to 100. 5000 methods and half as many again are 7500, rounded up
  // to 8000. Twice the fullest cell is only 2, so the minimum of 20 holds.
  EXPECT_EQ(std::tie(limits.max_main, limits.max_aux, limits.max_descriptions,
                     limits.methods_per_cell),
            std::make_tuple(12500, 100, 8000, 20));

  kompendium::testing_support::TempFolder folder;
  const std::filesystem::path dir = folder.path() / "base";
  // An empty optional means the files were written. The test stops otherwise, because the load
  // below reads them.
  ASSERT_EQ(WriteBaseFiles(dir, base, false), std::nullopt);
  KnowledgeBase kb;
  // The folder must be set before the load, which takes only the knowledge base and the reporter.
  kb.Folder = dir;
  testing_support::RecordingReporter reporter;
  LoadKnowledgeBase(kb, reporter);
  EXPECT_EQ(reporter.errors, std::vector<std::string>{});
  // The loader must arrive at the limit that was written (12500) and at the counts that were
  // imported. The single auxiliary substance is the placeholder.
  EXPECT_EQ(std::make_tuple(kb.MaxMain, kb.AuxBase, reporter.main_count,
                            reporter.aux_count, reporter.stored),
            std::make_tuple(12500, 100000, 10000, 1, 5000));
  // The last reaction's method, its S2 "brak" by a code past 16 bits.
  const MethodPair pair = kb.ReactionTable.Pair(kb.MainIndex.Find("a4999"),
                                                kb.MainIndex.Find("b4999"), 1);
  // Auxiliary codes start after AuxBase, so the first of them, "brak", is 100000 + 1. Cut to 16
  // bits this code would name something else.
  EXPECT_EQ(pair.second_substrate, 100001);
  EXPECT_EQ(kb.NameOfCode(pair.second_substrate), "brak");
  // The reactions have no name, EC number, genes or group, so the description is the bare id.
  EXPECT_EQ(kb.DescriptionOf(pair.description), "R4999");
}

TEST(ComputeLimitsTest, RoomAboveTheDataWithinWhatTheConfigurationTakes) {
  // The first four fields are the arguments of ComputeLimits in the order of the call. The
  // expected value is either the limits or the text that names the figures beyond their bounds.
  struct Case {
    int main, aux, methods, largest;
    std::variant<BaseLimits, std::string> limits;
  };
  // The first row shows the minimum room: 38 + 100 = 138 becomes 200, 16 + 50 = 66 becomes 100, 84
  // + 1000 = 1084 becomes 2000, and twice 3 is raised to 20. The second shows the shares: 1136 +
  // 284 = 1420 becomes 1500, 4100 + 2050 = 6150 becomes 7000, and 62 becomes 70. Rows near the
  // bounds also exercise sums that would not fit in a 32-bit int, such as 2147483646 and half as
  // much again.
  const std::vector<Case> cases = {
      {38, 16, 84, 3, BaseLimits{200, 100, 2000, 20}},
      {1136, 60, 4100, 31, BaseLimits{1500, 150, 7000, 70}},
      // Past the 16-bit codes, room as below them.
      {9999, 22767, 32767, 16383, BaseLimits{12500, 28500, 50000, 32770}},
      {300000, 60, 1000000, 40000, BaseLimits{375000, 150, 1500000, 80000}},
      // Room ends at the bounds; the data up to them fit.
      {999999999, 1000000000, 2147483646, 1073741823,
       BaseLimits{999999999, 1000000000, 2147483646, 1073741823}},
      {1000000000, 1, 1, 1,
       "1000000000 substancji glownych (najwyzej 999999999)"},
      {1, 1000000001, 2147483647, 1,
       "1000000001 pomocniczych (najwyzej 1000000000), 2147483647 metod "
       "(najwyzej 2147483646)"},
      {1, 1, 1, 1073741824,
       "1073741824 metod w jednej komorce (najwyzej 1073741823)"},
  };
  for (const Case& c : cases) {
    const auto limits = ComputeLimits(c.main, c.aux, c.methods, c.largest);
    // Both variants must hold the same alternative before std::get is used on the expected one, as
    // it throws on the wrong one.
    ASSERT_EQ(limits.index(), c.limits.index()) << c.main;
    if (auto* beyond = std::get_if<std::string>(&limits)) {
      EXPECT_EQ(*beyond, std::get<std::string>(c.limits));
      continue;
    }
    const BaseLimits& got = std::get<BaseLimits>(limits);
    const BaseLimits& want = std::get<BaseLimits>(c.limits);
    // BaseLimits has no equality operator, so its four fields are compared as tuples of
    // references.
    EXPECT_EQ(std::tie(got.max_main, got.max_aux, got.max_descriptions,
                       got.methods_per_cell),
              std::tie(want.max_main, want.max_aux, want.max_descriptions,
                       want.methods_per_cell))
        << c.main;
  }
}

}  // namespace
}  // namespace kompendium::sbml
