// The parts of an SBML model that the import uses, copied out of the parsed
// document into plain values so that the mapping rules can be written and
// tested without the SBML library.
#ifndef KOMPENDIUM_SBML_SBML_MODEL_H_
#define KOMPENDIUM_SBML_SBML_MODEL_H_

#include <optional>
#include <string>
#include <vector>

namespace kompendium::sbml {

struct Species {
  std::string id;
  std::string name;  // empty when the model gives none
  std::string compartment;
  // From the fbc attributes, else from the notes ("FORMULA: ...",
  // "CHARGE: ..."); empty / nothing when the model gives none.
  std::string formula;
  std::optional<int> charge;
  // The resources of the species' "is" annotations, e.g.
  // "http://identifiers.org/chebi/CHEBI:17634".
  std::vector<std::string> annotations;
  bool boundary = false;  // boundaryCondition="true"
};

struct SpeciesReference {
  std::string species;  // a Species id
  double stoichiometry = 1;
};

struct Reaction {
  std::string id;
  std::string name;
  int sbo = -1;  // the SBO term number, -1 when unset
  bool reversible = false;
  // False when the fbc upper flux bound is at most 0: the reaction runs only
  // backwards.
  bool forward_allowed = true;
  std::vector<SpeciesReference> reactants;
  std::vector<SpeciesReference> products;
  std::vector<std::string> ec_numbers;  // annotations, then notes
  std::string gene_rule;                // fbc association, else the notes
  // The subsystem of the notes, then the names of the groups holding it.
  std::vector<std::string> groups;
};

struct Model {
  std::string id;
  int level = 0;
  int version = 0;
  // Errors that the SBML library reported while it still read the model
  // whole (e.g. a malformed formula attribute), one line each.
  std::vector<std::string> errors;
  std::vector<Species> species;
  std::vector<Reaction> reactions;
};

}  // namespace kompendium::sbml

#endif  // KOMPENDIUM_SBML_SBML_MODEL_H_
