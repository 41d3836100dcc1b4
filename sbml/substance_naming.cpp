/*
 * Turns a species into the text that stands for it in the substance list. A name starting with
 * "M_" is decoded, then split from its formula, then freed of underscores, in that order; another
 * name only loses an ending equal to the species' formula. BaseId supplies the text when there is
 * no name or cleaning leaves none, and ItemSafe is applied last on every path.
 */
#include "sbml/substance_naming.h"

#include <cctype>
#include <string_view>

#include "sbml/item_text.h"

namespace kompendium::sbml {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  // The size test comes first because the unsigned subtraction would wrap for a shorter s and
  // substr would throw.
  return s.size() >= suffix.size() &&
         s.substr(s.size() - suffix.size()) == suffix;
}

// A text made of element symbols and counts with at least one digit, such
// as "C6H12O6": what an appended formula looks like.
bool LooksLikeFormula(std::string_view s) {
  if (s.empty() || !std::isupper(static_cast<unsigned char>(s[0]))) {
    return false;
  }
  bool digit = false;
  for (char c : s) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else if (!std::isalpha(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  // "Coenzyme_A" keeps its last word because "A" has no digit.
  return digit;
}

std::string DecodeEscapes(const std::string& s) {
  static constexpr std::pair<std::string_view, char> kEscapes[] = {
      {"_DASH_", '-'},  {"_LPAREN_", '('}, {"_RPAREN_", ')'},
      {"_COMMA_", ','}, {"_LSQBKT_", '['}, {"_RSQBKT_", ']'},
      {"_SLASH_", '/'}, {"_APOS_", '\''},  {"_PLUS_", '+'},
  };
  std::string out;
  for (size_t i = 0; i < s.size();) {
    bool done = false;
    for (const auto& [escape, c] : kEscapes) {
      if (std::string_view(s).substr(i, escape.size()) == escape) {
        out += c;
        i += escape.size();
        done = true;
        break;
      }
    }
    if (done) continue;
    // "__45__": the character of code 45.
    if (s.compare(i, 2, "__") == 0) {
      size_t j = i + 2;
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
        ++j;
      }
      // At most three digits keep std::stoi in range. In "N__45__acetyl" i is 1 and j stops at 5;
      // code 45 gives "-" and reading resumes at 7.
      if (j > i + 2 && j - i - 2 <= 3 && s.compare(j, 2, "__") == 0) {
        const int code = std::stoi(s.substr(i + 2, j - i - 2));
        if (code >= 32 && code < 127) {
          out += static_cast<char>(code);
          i = j + 2;
          continue;
        }
      }
    }
    // Anything not decoded is copied one character at a time, so "glc__D" passes unchanged.
    out += s[i++];
  }
  return out;
}

}  // namespace

std::string BaseId(const Species& species) {
  std::string id = species.id;
  if (StartsWith(id, "M_")) id = id.substr(2);
  const std::string suffix = "_" + species.compartment;
  // An empty compartment would make the suffix a bare "_"; the strict size test keeps the id from
  // becoming empty.
  if (!species.compartment.empty() && id.size() > suffix.size() &&
      EndsWith(id, suffix)) {
    id.resize(id.size() - suffix.size());
  }
  return id;
}

CleanName CleanSpeciesName(const Species& species) {
  CleanName out;
  if (species.name.empty()) {
    out.name = ItemSafe(BaseId(species));
    return out;
  }
  std::string name = species.name;
  if (StartsWith(name, "M_") && name.size() > 2) {
    name = DecodeEscapes(name.substr(2));
    const auto last = name.rfind('_');
    if (last != std::string::npos && last > 0) {
      const std::string tail = name.substr(last + 1);
      // With no formula given, an empty tail matches too, which drops a trailing underscore.
      if (tail == species.formula ||
          (species.formula.empty() && LooksLikeFormula(tail))) {
        if (species.formula.empty()) out.formula_from_name = tail;
        name.resize(last);
      }
    }
    for (char& c : name) {
      if (c == '_') c = ' ';
    }
  } else if (!species.formula.empty()) {
    for (const char* sep : {" ", "_"}) {
      const std::string ending = sep + species.formula;
      // Strictly longer, so a name that is just the ending is not emptied.
      if (name.size() > ending.size() && EndsWith(name, ending)) {
        name.resize(name.size() - ending.size());
        break;
      }
    }
  }
  out.name = ItemSafe(name);
  if (out.name.empty()) out.name = ItemSafe(BaseId(species));
  return out;
}

}  // namespace kompendium::sbml
