// Helpers for tests that drive the prompts: a knowledge base filled by hand,
// the chooser's keys, and screens with the frame shown in plain characters.
#ifndef KOMPENDIUM_UI_CHOOSER_TEST_SUPPORT_H_
#define KOMPENDIUM_UI_CHOOSER_TEST_SUPPORT_H_

#include <algorithm>
#include <string>
#include <vector>

#include "kb/knowledge_base.h"
#include "platform/key_text.h"

namespace kompendium::testing_support {

inline const std::string kDownKey = ExtendedKey(scan::kDown);
inline const std::string kUpKey = ExtendedKey(scan::kUp);
inline const std::string kEndKey = ExtendedKey(scan::kEnd);

// Limits at least as large as the lists; names in list order, indexed from 1.
inline void FillKnowledgeBase(KnowledgeBase& kb,
                              const std::vector<std::string>& main,
                              const std::vector<std::string>& aux,
                              int32_t max_main = 30, int32_t max_aux = 30,
                              int32_t max_slots = 8,
                              int32_t max_descriptions = 100) {
  kb.MaxMain = std::max<int32_t>(max_main, static_cast<int32_t>(main.size()));
  kb.MaxAux = std::max<int32_t>(max_aux, static_cast<int32_t>(aux.size()));
  kb.MaxSlots = max_slots;
  kb.MaxDescriptions = max_descriptions;
  kb.CreateTables();
  for (size_t i = 0; i < main.size(); ++i) {
    kb.MainNames[i + 1] = main[i];
    kb.MainIndex.Add(main[i], static_cast<int32_t>(i + 1));
  }
  for (size_t i = 0; i < aux.size(); ++i) {
    kb.AuxNames[i + 1] = aux[i];
    kb.AuxIndex.Add(aux[i], static_cast<int32_t>(i + 1));
  }
  kb.MainCount = static_cast<int32_t>(main.size());
  kb.AuxCount = static_cast<int32_t>(aux.size());
}

// `prefix` followed by 01, 02, ... up to n.
inline std::vector<std::string> NumberedNames(const std::string& prefix,
                                              int n) {
  std::vector<std::string> names;
  for (int k = 1; k <= n; ++k) {
    names.push_back(prefix + (k < 10 ? "0" : "") + std::to_string(k));
  }
  return names;
}

// A screen dump with the double-line frame drawn as + = |.
inline std::string Framed(std::string dump) {
  for (char& c : dump) {
    switch (static_cast<unsigned char>(c)) {
      case 0xC9:
      case 0xBB:
      case 0xC8:
      case 0xBC:
        c = '+';
        break;
      case 0xCD:
        c = '=';
        break;
      case 0xBA:
        c = '|';
        break;
      default:
        break;
    }
  }
  return dump;
}

}  // namespace kompendium::testing_support

#endif  // KOMPENDIUM_UI_CHOOSER_TEST_SUPPORT_H_
