/*
 * Reads SBML through libSBML and copies what the import needs into this namespace's own Model, so
 * the result does not depend on the library's document. Both entry points end in CopyModel, which
 * first sorts the library's errors into those that stop the reading and those kept with the model.
 * It then copies the species and the reactions, and last adds group names to the copied reactions.
 * Formula, charge and gene rule come from the fbc package, with the notes filling gaps, while EC
 * numbers are gathered from annotations and notes together.
 */
#include "sbml/read_sbml.h"

#include <sbml/SBMLTypes.h>
#include <sbml/packages/fbc/common/FbcExtensionTypes.h>
#include <sbml/packages/groups/common/GroupsExtensionTypes.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

#include "sbml/item_text.h"

namespace kompendium::sbml {
namespace {

// The text of every paragraph of a notes block, in order. Older exports
// keep data there as "KEY: value" paragraphs.
void CollectParagraphs(const XMLNode& node, std::string& current,
                       std::vector<std::string>& out) {
  // Text is only gathered here and is cut into paragraphs by the enclosing blocks. Inline elements
  // such as bold text therefore do not split a "KEY: value" pair.
  if (node.isText()) {
    current += node.getCharacters();
    return;
  }
  const bool block =
      node.isElement() && (node.getName() == "p" || node.getName() == "div" ||
                           node.getName() == "li");
  // Text standing before a nested block is closed off first, so a div holding "A", a paragraph "B"
  // and then "C" gives three entries: A, B and C.
  if (block && !current.empty()) {
    out.push_back(current);
    current.clear();
  }
  for (unsigned i = 0; i < node.getNumChildren(); ++i) {
    CollectParagraphs(node.getChild(i), current, out);
  }
  if (block && !current.empty()) {
    out.push_back(current);
    current.clear();
  }
}

// The "KEY: value" pairs of an element's notes; keys upper-cased, blanks
// and underscores in keys made equal.
std::multimap<std::string, std::string> NoteFields(const SBase& element) {
  std::multimap<std::string, std::string> fields;
  const XMLNode* notes = const_cast<SBase&>(element).getNotes();
  if (notes == nullptr) return fields;
  std::vector<std::string> paragraphs;
  std::string current;
  CollectParagraphs(*notes, current, paragraphs);
  // Text outside any block is still in `current` after the walk and would be lost without this.
  if (!current.empty()) paragraphs.push_back(current);
  for (const std::string& p : paragraphs) {
    // Only the first colon splits, so the value may hold more of them: "gene_association: a:b"
    // gives the key "GENE ASSOCIATION" and the value "a:b". Paragraphs without a colon are passed
    // over.
    const auto colon = p.find(':');
    if (colon == std::string::npos) continue;
    std::string key = Trim(p.substr(0, colon));
    for (char& c : key) {
      if (c == '_') c = ' ';
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    fields.emplace(key, Trim(p.substr(colon + 1)));
  }
  return fields;
}

// The empty text stands for a missing key as well as an empty value, so callers test the result
// with empty().
std::string FirstField(const std::multimap<std::string, std::string>& fields,
                       const std::string& key) {
  auto it = fields.find(key);
  return it == fields.end() ? "" : it->second;
}

// Collects the resource URIs that say what the element is or is a version of. Other qualifiers,
// such as a part or a homologue, name different things and would give wrong identities.
std::vector<std::string> IsAnnotations(SBase& element) {
  std::vector<std::string> out;
  for (unsigned i = 0; i < element.getNumCVTerms(); ++i) {
    CVTerm* term = element.getCVTerm(i);
    if (term->getQualifierType() != BIOLOGICAL_QUALIFIER) continue;
    if (term->getBiologicalQualifierType() != BQB_IS &&
        term->getBiologicalQualifierType() != BQB_IS_VERSION_OF) {
      continue;
    }
    for (unsigned j = 0; j < term->getNumResources(); ++j) {
      out.push_back(term->getResourceURI(j));
    }
  }
  return out;
}

// The EC number in an annotation resource, or the empty text.
std::string EcOfResource(const std::string& uri) {
  for (const char* marker : {"ec-code/", "ec-code:", "ec:"}) {
    const auto at = uri.find(marker);
    if (at != std::string::npos) {
      return uri.substr(at + std::char_traits<char>::length(marker));
    }
  }
  return "";
}

// Keeps the order of first appearance and ignores empty values, so callers can pass a lookup
// result without testing it. The search is linear, which suits the short lists of one reaction.
void AddUnique(std::vector<std::string>& list, const std::string& value) {
  if (value.empty()) return;
  for (const std::string& v : list) {
    if (v == value) return;
  }
  list.push_back(value);
}

// Splits a notes value listing several EC numbers.
void AddEcList(std::vector<std::string>& list, const std::string& value) {
  std::string current;
  for (char c : value + ",") {
    if (c == ',' || c == ';' || c == ' ') {
      AddUnique(list, Trim(current));
      current.clear();
    } else {
      current += c;
    }
  }
}

// A flux bound in fbc is the id of a parameter, not a number. No id, no such parameter and a
// parameter without a value all give nullopt, so an unknown bound is not mistaken for 0.
std::optional<double> ParameterValue(const ::Model& model,
                                     const std::string& id) {
  if (id.empty()) return std::nullopt;
  const Parameter* p = model.getParameter(id);
  if (p == nullptr || !p->isSetValue()) return std::nullopt;
  return p->getValue();
}

// Names with a leading :: are the library's types; the plain ones belong to this namespace.
Species CopySpecies(const ::Species& s) {
  Species out;
  out.id = s.getId();
  out.name = s.getName();
  out.compartment = s.getCompartment();
  out.boundary = s.getBoundaryCondition();
  // Null when the document does not use fbc, because getPlugin then returns null and the cast
  // passes it on. Each use below needs the test.
  const auto* fbc = dynamic_cast<const FbcSpeciesPlugin*>(s.getPlugin("fbc"));
  if (fbc != nullptr && fbc->isSetChemicalFormula()) {
    out.formula = fbc->getChemicalFormula();
  }
  if (fbc != nullptr && fbc->isSetCharge()) out.charge = fbc->getCharge();
  const auto notes = NoteFields(s);
  if (out.formula.empty()) out.formula = FirstField(notes, "FORMULA");
  if (!out.charge) {
    const std::string charge = FirstField(notes, "CHARGE");
    char* end = nullptr;
    const long value = std::strtol(charge.c_str(), &end, 10);
    // The whole text must be a number: "-2" is taken, but "2+" stops at the plus sign and leaves
    // the charge unset. The test for empty text is needed because strtol would otherwise turn it
    // into a valid-looking 0.
    if (!charge.empty() && end != nullptr && *end == '\0') {
      out.charge = static_cast<int>(value);
    }
  }
  out.annotations = IsAnnotations(const_cast<::Species&>(s));
  return out;
}

Reaction CopyReaction(const ::Model& model, const ::Reaction& r) {
  Reaction out;
  out.id = r.getId();
  out.name = r.getName();
  // -1 marks a reaction without an SBO term.
  out.sbo = r.isSetSBOTerm() ? r.getSBOTerm() : -1;
  out.reversible = r.getReversible();
  for (unsigned i = 0; i < r.getNumReactants(); ++i) {
    const ::SpeciesReference* ref = r.getReactant(i);
    out.reactants.push_back({ref->getSpecies(), ref->getStoichiometry()});
  }
  for (unsigned i = 0; i < r.getNumProducts(); ++i) {
    const ::SpeciesReference* ref = r.getProduct(i);
    out.products.push_back({ref->getSpecies(), ref->getStoichiometry()});
  }
  for (const std::string& uri : IsAnnotations(const_cast<::Reaction&>(r))) {
    AddUnique(out.ec_numbers, EcOfResource(uri));
  }
  const auto notes = NoteFields(r);
  // NoteFields has already turned underscores into blanks and raised the case, so "ec_number" is
  // found here too. A key may occur more than once, hence equal_range; AddEcList drops numbers
  // already known from the annotations.
  for (const char* key : {"EC NUMBER", "EC NUMBERS", "EC"}) {
    auto [from, to] = notes.equal_range(key);
    for (auto it = from; it != to; ++it) AddEcList(out.ec_numbers, it->second);
  }
  const auto* fbc = dynamic_cast<const FbcReactionPlugin*>(r.getPlugin("fbc"));
  if (fbc != nullptr) {
    if (fbc->isSetGeneProductAssociation() &&
        fbc->getGeneProductAssociation()->isSetAssociation()) {
      // With false the library writes the rule with gene labels instead of ids.
      out.gene_rule =
          fbc->getGeneProductAssociation()->getAssociation()->toInfix(false);
    }
    // Without both values the direction rests on the `reversible` attribute alone, or on the one
    // bound that is known.
    const auto upper = ParameterValue(model, fbc->getUpperFluxBound());
    const auto lower = ParameterValue(model, fbc->getLowerFluxBound());
    // An upper bound of at most 0 stops the forward direction; with a
    // lower bound below 0 the reaction runs backwards only, and with both
    // at 0 it is switched off.
    if (upper && *upper <= 0) {
      out.forward_allowed = false;
      // Overrides the file's attribute: with bounds -10 and 0, a reaction marked irreversible
      // still has to count as able to run backwards.
      if (lower && *lower < 0) out.reversible = true;
    }
  }
  if (out.gene_rule.empty()) {
    out.gene_rule = FirstField(notes, "GENE ASSOCIATION");
  }
  // Older exports name the reaction's subsystem in the notes; the groups
  // package, where present, adds its groups after it.
  AddUnique(out.groups, FirstField(notes, "SUBSYSTEM"));
  return out;
}

// The library's message on one line: blanks and line ends collapsed.
std::string OneLine(const std::string& message) {
  std::string out;
  for (char c : message) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  return Trim(out);
}

ReadResult CopyModel(SBMLDocument& doc) {
  // Errors of the XML layer (ids below 10000, or a document that is not
  // SBML at all) mean the file is not SBML; a fatal error means the library
  // could not read on. Other errors are kept with the model, which the
  // library has read whole.
  std::vector<std::string> errors;
  for (unsigned i = 0; i < doc.getNumErrors(); ++i) {
    const SBMLError* e = doc.getError(i);
    // Notes and warnings of the library are left out, so they neither stop the import nor need
    // --ignore-sbml-errors.
    if (e->getSeverity() < LIBSBML_SEV_ERROR) continue;
    std::string where;
    if (e->getLine() > 0) {
      where = " (wiersz " + std::to_string(e->getLine()) + ")";
    }
    const std::string message = OneLine(e->getMessage());
    // Tested before the severity, so a broken XML file, whose errors may also be fatal, is
    // reported as not being SBML.
    if (e->getErrorId() < 10000 || e->getErrorId() == NotSchemaConformant ||
        e->getErrorId() == MissingOrInconsistentLevel ||
        e->getErrorId() == MissingOrInconsistentVersion) {
      return ReadError{"To nie jest plik SBML" + where + ": " + message};
    }
    if (e->getSeverity() >= LIBSBML_SEV_FATAL) {
      return ReadError{"Blad SBML" + where + ": " + message};
    }
    errors.push_back("Blad SBML" + where + ": " + message);
  }
  const ::Model* model = doc.getModel();
  // Asked only after the error loop, so that a file that failed to parse gets the library's reason
  // and not just the message that it has no model.
  if (model == nullptr) return ReadError{"Plik SBML nie zawiera modelu."};
  if (doc.getLevel() < 2) {
    return ReadError{"Czytane sa tylko poziomy 2 i 3 SBML, plik ma poziom " +
                     std::to_string(doc.getLevel()) + "."};
  }
  Model out;
  out.errors = std::move(errors);
  out.id = model->getId();
  out.level = static_cast<int>(doc.getLevel());
  out.version = static_cast<int>(doc.getVersion());
  for (unsigned i = 0; i < model->getNumSpecies(); ++i) {
    out.species.push_back(CopySpecies(*model->getSpecies(i)));
  }
  // Maps each reaction id to its place in `out.reactions`. Should an id occur twice, emplace keeps
  // the first place.
  std::map<std::string, size_t> reaction_index;
  for (unsigned i = 0; i < model->getNumReactions(); ++i) {
    out.reactions.push_back(CopyReaction(*model, *model->getReaction(i)));
    reaction_index.emplace(out.reactions.back().id, out.reactions.size() - 1);
  }
  const auto* groups =
      dynamic_cast<const GroupsModelPlugin*>(model->getPlugin("groups"));
  if (groups != nullptr) {
    for (unsigned i = 0; i < groups->getNumGroups(); ++i) {
      const Group* g = groups->getGroup(i);
      const std::string name = g->isSetName() ? g->getName() : g->getId();
      for (unsigned j = 0; j < g->getNumMembers(); ++j) {
        auto it = reaction_index.find(g->getMember(j)->getIdRef());
        // Groups may also list species or other elements; their ids are not in the index and are
        // skipped.
        if (it != reaction_index.end()) {
          AddUnique(out.reactions[it->second].groups, name);
        }
      }
    }
  }
  return out;
}

}  // namespace

ReadResult ReadSbmlFile(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code form does not throw. A folder or a path that cannot be examined gets the same
  // message as a missing file.
  if (!std::filesystem::is_regular_file(path, ec)) {
    return ReadError{"Nie ma pliku *" + path.string() + "*."};
  }
  const std::string name = path.string();
  // The size test comes first because size() - 3 would wrap around for a shorter name.
  if (name.size() > 3 && name.compare(name.size() - 3, 3, ".gz") == 0 &&
      !SBMLReader::hasZlib()) {
    return ReadError{"Ta kopia biblioteki SBML nie czyta plikow .gz: *" + name +
                     "*."};
  }
  SBMLReader reader;
  // The caller owns the document the reader returns. It can be freed on return, since CopyModel
  // hands back copies. Read failures are recorded in the document and come out of CopyModel as a
  // ReadError.
  std::unique_ptr<SBMLDocument> doc(reader.readSBMLFromFile(name));
  return CopyModel(*doc);
}

// Takes the same route as a file but without the path and .gz checks, so `text` has to be plain
// XML.
ReadResult ReadSbmlString(const std::string& text) {
  SBMLReader reader;
  std::unique_ptr<SBMLDocument> doc(reader.readSBMLFromString(text));
  return CopyModel(*doc);
}

}  // namespace kompendium::sbml
