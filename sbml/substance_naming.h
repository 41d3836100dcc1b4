// How a species of a model is named in the substance list, and which
// species are one substance when compartments are merged.
#ifndef KOMPENDIUM_SBML_SUBSTANCE_NAMING_H_
#define KOMPENDIUM_SBML_SUBSTANCE_NAMING_H_

#include <string>

#include "sbml/sbml_model.h"

namespace kompendium::sbml {

struct CleanName {
  std::string name;
  // A formula that was appended to the name, when the species gives none
  // of its own; empty otherwise.
  std::string formula_from_name;
};

// The species' name (its id when it has none), cleaned of the mangling that
// older exports of constraint-based modelling tools apply:
// - a leading "M_" marks a mangled name: it is dropped, the escapes
//   "_DASH_", "_LPAREN_", "_RPAREN_", "_COMMA_", "_LSQBKT_", "_RSQBKT_",
//   "_SLASH_", "_APOS_", "_PLUS_" and "__NN__" (a character code) are
//   decoded, a trailing "_FORMULA" is dropped and underscores become blanks;
// - a name ending in a blank or an underscore followed by the species'
//   formula (as in "H2O H2O" or "ATP C10H12N5O13P3") loses that ending;
// - an id used as the name loses its "M_" prefix and its compartment
//   suffix ("M_glc__D_c" gives "glc__D").
// Double quotes become apostrophes and line breaks and tabs blanks, since an
// item of the data files can hold neither; runs of blanks become one blank.
CleanName CleanSpeciesName(const Species& species);

// The id without its "M_" prefix and, when it ends in "_" and the
// compartment's id, without that suffix: the species of one metabolite in
// several compartments share it.
std::string BaseId(const Species& species);

}  // namespace kompendium::sbml

#endif  // KOMPENDIUM_SBML_SUBSTANCE_NAMING_H_
