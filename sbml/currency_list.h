// The currency metabolites of an import: the species that become auxiliary
// substances. The list is text (sbml/currency.txt is built in as the
// default); each line is one substance with its names separated by commas,
// and the line's position ranks it as a second substrate.
#ifndef KOMPENDIUM_SBML_CURRENCY_LIST_H_
#define KOMPENDIUM_SBML_CURRENCY_LIST_H_

#include <optional>
#include <string>
#include <unordered_map>

namespace kompendium::sbml {

class CurrencyList {
 public:
  // Reads the list from `text`: one substance a line, names separated by
  // commas, blanks around them dropped, lines beginning with # and empty
  // lines passed over.
  static CurrencyList Parse(const std::string& text);
  // The list built into the program.
  static const CurrencyList& Default();

  // The rank (0 for the first line) of the substance with the species id
  // `base_id` or the name `name`, compared without regard to case; nothing
  // when neither is listed.
  std::optional<int> Rank(const std::string& base_id,
                          const std::string& name) const;
  size_t size() const { return lines_; }

 private:
  std::unordered_map<std::string, int> rank_;  // folded name -> line rank
  size_t lines_ = 0;
};

// The text of sbml/currency.txt.
extern const char kDefaultCurrencyText[];

}  // namespace kompendium::sbml

#endif  // KOMPENDIUM_SBML_CURRENCY_LIST_H_
