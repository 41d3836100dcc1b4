// Helpers for the start-up and menu tests: a small knowledge base in a
// temporary folder (kb_test_support.h), fixed memory figures, and the two
// ends of a scripted run.
#ifndef KOMPENDIUM_APP_APP_TEST_SUPPORT_H_
#define KOMPENDIUM_APP_APP_TEST_SUPPORT_H_

#include <string>

#include "kb/kb_test_support.h"
#include "platform/memory_info.h"

namespace kompendium::app_testing {

using BaseFolder = testing_support::TempFolder;

// CONFIG.SYN naming reakcje.txt and surowce.txt.
inline void WriteConfig(const BaseFolder& folder, int max_main, int max_aux,
                        int max_descriptions, int methods_per_cell) {
  folder.Write("CONFIG.SYN",
               "Surowce glowne," + std::to_string(max_main) +
                   "\r\nSurowce pomocnicze," + std::to_string(max_aux) +
                   "\r\nOpisy," + std::to_string(max_descriptions) +
                   "\r\nMetody na pare," + std::to_string(methods_per_cell) +
                   "\r\nBaza reakcji,reakcje.txt\r\nBaza surowcow,surowce.txt"
                   "\r\nListing,T\r\n");
}

// One record in the written form of the reaction base.
inline std::string Record(const std::string& s1, const std::string& p,
                          const std::string& s2, const std::string& d) {
  return "\"" + s1 + "\",\"" + p + "\",\"" + s2 + "\"\r\n\"" + d +
         "\"\r\n\xdb\r\n";
}

inline MemoryFigures FixedMemory() { return {4000000, 4100000}; }

}  // namespace kompendium::app_testing

#endif  // KOMPENDIUM_APP_APP_TEST_SUPPORT_H_
