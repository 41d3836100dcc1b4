#include "cli/substance_names.h"

#include <unordered_set>

#include "cli/command_error.h"
#include "platform/cp437.h"
#include "platform/search_fold.h"

namespace kompendium {

namespace {

// Calls f(code, name) for the names of the lists, in code order.
template <typename F>
void ForEachName(const KnowledgeBase& kb, NameLists lists, F&& f) {
  for (int i = 1; i <= kb.MainCount; ++i) {
    f(static_cast<SubstanceCode>(i), kb.MainNames[static_cast<size_t>(i)]);
  }
  if (lists == NameLists::kMain) return;
  for (int k = 1; k <= kb.AuxCount; ++k) {
    f(kb.AuxCode(k), kb.AuxNames[static_cast<size_t>(k)]);
  }
}

SubstanceCode ExactMatch(const KnowledgeBase& kb, const std::string& text,
                         NameLists lists) {
  if (SubstanceCode i = kb.MainIndex.Find(text); i > 0) return i;
  if (lists == NameLists::kMainAux) {
    if (SubstanceCode k = kb.AuxIndex.Find(text); k > 0) {
      return kb.AuxCode(k);
    }
  }
  // A stored name in code page 437 equals the text in its UTF-8 form.
  SubstanceCode found = 0;
  ForEachName(kb, lists, [&](SubstanceCode code, std::string_view name) {
    if (found == 0 && DataTextToUtf8(name) == text) found = code;
  });
  return found;
}

// The names that contain `text` folded (FindNames) and, of them, those
// that are the whole text folded.
struct FoldedMatches {
  std::vector<SubstanceCode> parts;
  std::vector<SubstanceCode> wholes;
};

FoldedMatches MatchFolded(const KnowledgeBase& kb, const std::string& text,
                          NameLists lists) {
  const std::string needle = SearchFold(text);
  FoldedMatches matches;
  std::unordered_set<std::string> seen;
  ForEachName(kb, lists, [&](SubstanceCode code, std::string_view name) {
    const std::string folded = SearchFold(name);
    if (folded.find(needle) != std::string::npos && seen.emplace(name).second) {
      matches.parts.push_back(code);
      if (folded == needle) matches.wholes.push_back(code);
    }
  });
  return matches;
}

}  // namespace

FoldedNames::FoldedNames(const KnowledgeBase& kb) : kb_(kb) {
  std::unordered_set<std::string_view> seen;
  ForEachName(kb, NameLists::kMainAux,
              [&](SubstanceCode code, std::string_view name) {
                if (seen.insert(name).second) {
                  codes_[SearchFold(name)].push_back(code);
                }
              });
}

SubstanceCode FoldedNames::Whole(const std::string& text,
                                 NameLists lists) const {
  const auto it = codes_.find(SearchFold(text));
  if (it == codes_.end()) return 0;
  SubstanceCode found = 0;
  for (const SubstanceCode code : it->second) {
    if (lists == NameLists::kMain && kb_.IsAux(code)) continue;
    if (found != 0) return 0;
    found = code;
  }
  return found;
}

std::vector<SubstanceCode> FindNames(const KnowledgeBase& kb,
                                     const std::string& text, NameLists lists) {
  return MatchFolded(kb, text, lists).parts;
}

SubstanceCode ResolveSubstance(const KnowledgeBase& kb, const std::string& text,
                               NameLists lists, const std::string& role) {
  if (SubstanceCode code = ExactMatch(kb, text, lists); code != 0) return code;
  // A whole name typed in other letters (BENZEN, as the screens show it) is
  // that name even where it is also part of others.
  const FoldedMatches matches = MatchFolded(kb, text, lists);
  if (matches.wholes.size() == 1) return matches.wholes.front();
  const std::vector<SubstanceCode>& candidates = matches.parts;
  if (candidates.size() == 1) return candidates.front();
  // Where only main substances may stand, an auxiliary reagent's name is
  // said to be one, rather than left to look like a typing error.
  const std::string aux_note =
      lists == NameLists::kMain && kb.AuxIndex.Find(text) > 0
          ? "; *" + text + "* to surowiec pomocniczy"
          : "";
  if (candidates.empty()) {
    FailCommand("Nie ma substancji *" + text + "* (" + role + ")" + aux_note +
                ".");
  }
  std::vector<std::string> names;
  for (SubstanceCode code : candidates) {
    names.push_back(DataTextToUtf8(kb.NameOfCode(code)));
  }
  FailCommand("Nazwa *" + text + "* (" + role + ") pasuje do " +
                  std::to_string(candidates.size()) + " substancji" + aux_note +
                  ":",
              std::move(names));
}

}  // namespace kompendium
