// What the reader makes of documents that give no model or a damaged one;
// the messages are compared whole.
#include "sbml/read_sbml.h"

#include <gtest/gtest.h>

#include "sbml/sbml_test_support.h"

namespace kompendium::sbml {
namespace {

constexpr char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// Declares neither fbc nor groups, and leaves the sbml element open for the case to close or to
// cut off.
constexpr char kL3[] =
    "<sbml xmlns=\"http://www.sbml.org/sbml/level3/version1/core\" "
    "level=\"3\" version=\"1\">";

TEST(ReadSbmlTest, DocumentsThatGiveNoModel) {
  const std::pair<std::string, std::string> cases[] = {
      {"hello, world\n",
       "To nie jest plik SBML (wiersz 2): Main XML content is empty."},
      {std::string(kHead) + "<html><body/></html>\n",
       "To nie jest plik SBML (wiersz 3): An SBML XML document must conform "
       "to the XML Schema for the corresponding SBML Level, Version and "
       "Release. The XML Schema for SBML defines the basic SBML object "
       "structure, the data types used by those objects, and the order in "
       "which the objects may appear in an SBML document."},
      {std::string(kHead) + kL3 + "<model id=\"m\"><listOfSpecies>",
       "To nie jest plik SBML (wiersz 2): XML content is not well-formed."},
      {std::string(kHead) + kL3 + "</sbml>\n", "Plik SBML nie zawiera modelu."},
      {std::string(kHead) +
           "<sbml xmlns=\"http://www.sbml.org/sbml/level1\" level=\"1\" "
           "version=\"2\"><model name=\"m\"><listOfCompartments><compartment "
           "name=\"c\"/></listOfCompartments></model></sbml>\n",
       "Czytane sa tylko poziomy 2 i 3 SBML, plik ma poziom 1."},
  };
  for (const auto& [text, message] : cases) {
    const ReadResult read = ReadSbmlString(text);
    // An ASSERT, since std::get below would throw std::bad_variant_access if a Model came back.
    ASSERT_TRUE(std::holds_alternative<ReadError>(read)) << text;
    EXPECT_EQ(std::get<ReadError>(read).message, message);
  }
  const ReadResult missing = ReadSbmlFile("/nonexistent/model.xml");
  ASSERT_TRUE(std::holds_alternative<ReadError>(missing));
  EXPECT_EQ(std::get<ReadError>(missing).message,
            "Nie ma pliku */nonexistent/model.xml*.");
}

TEST(ReadSbmlTest, ErrorsReadPastAreKeptWithTheModel) {
  const ReadResult read = ReadSbmlString(testing_support::Level3(
      testing_support::SpeciesXml("M_a_c", "A", "C2970H5292c"),
      testing_support::ReactionXml("R_x", "M_a_c", "")));
  ASSERT_TRUE(std::holds_alternative<Model>(read));
  const Model& model = std::get<Model>(read);
  EXPECT_EQ(model.species.size(), 1u);
  // Comparing the whole vector also proves that the reaction without products adds no error.
  EXPECT_EQ(model.errors,
            (std::vector<std::string>{
                "Blad SBML (wiersz 12): The value of attribute "
                "'fbc:chemicalFormula' on the SBML <species> object must be "
                "set to a string consisting only of atomic names or user "
                "defined compounds and their occurrence. Reference: L3V1 Fbc "
                "V3 Section 3.4 Encountered 'c' when expecting a capital "
                "letter. The chemicalFormula 'C2970H5292c' has incorrect "
                "syntax."}));
}

}  // namespace
}  // namespace kompendium::sbml
