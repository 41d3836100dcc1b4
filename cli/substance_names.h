// Substances named on the command line. A name is matched exactly first
// (byte for byte, or as the UTF-8 form of a stored name), then as the whole
// of exactly one name with the folding of find (case and diacritics
// ignored); otherwise it must be a substring of exactly one name with that
// folding. A name that matches nothing, or several names, is a usage error;
// for several, the candidates follow the message.
#ifndef KOMPENDIUM_CLI_SUBSTANCE_NAMES_H_
#define KOMPENDIUM_CLI_SUBSTANCE_NAMES_H_

#include <string>
#include <unordered_map>
#include <vector>

#include "kb/knowledge_base.h"

namespace kompendium {

enum class NameLists {
  kMain,     // a first substrate or a product
  kMainAux,  // a second substrate: a main substance or an auxiliary one
};

// The code of the substance `text` names, for the role `role` (used in the
// messages: "surowiec_1", "produkt", ...). Several stored names equal to the
// text (a name listed twice) give the first, as every lookup by name does.
SubstanceCode ResolveSubstance(const KnowledgeBase& kb, const std::string& text,
                               NameLists lists, const std::string& role);

// The names of a base by their folded form (case and diacritics ignored),
// made once for many lookups of whole names.
class FoldedNames {
 public:
  explicit FoldedNames(const KnowledgeBase& kb);
  // The code of the one name of `lists` that is the whole of `text` folded
  // (a name listed twice counts once, at its first code); 0 when none or
  // several are.
  SubstanceCode Whole(const std::string& text, NameLists lists) const;

 private:
  const KnowledgeBase& kb_;
  std::unordered_map<std::string, std::vector<SubstanceCode>> codes_;
};

// The codes of every name that contains `text` with the folding of find, the
// main names first, each list in code order; a name listed twice is given
// once, at its first code.
std::vector<SubstanceCode> FindNames(const KnowledgeBase& kb,
                                     const std::string& text, NameLists lists);

}  // namespace kompendium

#endif  // KOMPENDIUM_CLI_SUBSTANCE_NAMES_H_
