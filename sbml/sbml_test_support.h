// Small SBML documents for the import's tests, written out in full so that
// each test shows the model it reads.
#ifndef KOMPENDIUM_SBML_SBML_TEST_SUPPORT_H_
#define KOMPENDIUM_SBML_SBML_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "sbml/read_sbml.h"

namespace kompendium::sbml::testing_support {

// A level 3 document with the fbc and groups packages around the given
// <species> and <reaction> elements (compartments "c" and "e"; no list of
// reactions when there are none); `lists`
// follows the reactions (e.g. a list of groups or of gene products).
inline std::string Level3(const std::string& species,
                          const std::string& reactions,
                          const std::string& lists = "") {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<sbml xmlns="http://www.sbml.org/sbml/level3/version1/core"
      xmlns:fbc="http://www.sbml.org/sbml/level3/version1/fbc/version2"
      xmlns:groups="http://www.sbml.org/sbml/level3/version1/groups/version1"
      level="3" version="1" fbc:required="false" groups:required="false">
  <model id="test_model" fbc:strict="false">
    <listOfCompartments>
      <compartment id="c" constant="true"/>
      <compartment id="e" constant="true"/>
    </listOfCompartments>
    <listOfSpecies>)" +
         species + R"(
    </listOfSpecies>)" +
         (reactions.empty() ? ""
                            : "\n    <listOfReactions>" + reactions +
                                  "\n    </listOfReactions>") +
         (lists.empty() ? "" : "\n    " + lists) +
         R"(
  </model>
</sbml>
)";
}

// One species in compartment `compartment`, with an fbc formula when one is
// given; `extra` replaces boundaryCondition="false" in its tag.
inline std::string SpeciesXml(const std::string& id, const std::string& name,
                              const std::string& formula = "",
                              const std::string& compartment = "c",
                              const std::string& extra = "") {
  return "\n      <species id=\"" + id + "\" name=\"" + name +
         "\" compartment=\"" + compartment +
         "\" hasOnlySubstanceUnits=\"false\" constant=\"false\" " +
         (extra.empty() ? "boundaryCondition=\"false\"" : extra) +
         (formula.empty() ? "" : " fbc:chemicalFormula=\"" + formula + "\"") +
         "/>";
}

// One reaction: `reactants` and `products` are species ids separated by
// blanks; `extra` goes into the start tag (e.g. an sboTerm).
inline std::string ReactionXml(const std::string& id,
                               const std::string& reactants,
                               const std::string& products,
                               bool reversible = false,
                               const std::string& extra = "",
                               const std::string& name = "") {
  auto refs = [](const std::string& list, const char* tag) {
    std::string out;
    size_t at = 0;
    while (at < list.size()) {
      size_t end = list.find(' ', at);
      if (end == std::string::npos) end = list.size();
      if (end > at) {
        out += "<speciesReference species=\"" + list.substr(at, end - at) +
               "\" stoichiometry=\"1\" constant=\"true\"/>";
      }
      at = end + 1;
    }
    return out.empty() ? ""
                       : std::string("<") + tag + ">" + out + "</" + tag + ">";
  };
  return "\n      <reaction id=\"" + id + "\"" +
         (name.empty() ? "" : " name=\"" + name + "\"") + " reversible=\"" +
         (reversible ? "true" : "false") + "\" fast=\"false\" " + extra + ">" +
         refs(reactants, "listOfReactants") + refs(products, "listOfProducts") +
         "</reaction>";
}

// The model read from `text`; a test failure when it gives none.
inline Model ReadOrFail(const std::string& text) {
  ReadResult read = ReadSbmlString(text);
  if (auto* e = std::get_if<ReadError>(&read)) {
    ADD_FAILURE() << e->message;
    return {};
  }
  return std::get<Model>(read);
}

}  // namespace kompendium::sbml::testing_support

#endif  // KOMPENDIUM_SBML_SBML_TEST_SUPPORT_H_
