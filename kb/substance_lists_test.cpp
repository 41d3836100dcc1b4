#include "kb/substance_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kb/kb_error.h"
#include "kb/kb_test_support.h"

namespace kompendium {
namespace {

// What loading the list file left, or the message it failed with.
struct Loaded {
  std::vector<std::string> main, aux;
  int32_t main_count = 0, aux_count = 0;
  std::vector<int32_t> found;  // the index's codes of every name given
  std::vector<std::string> failure;
  bool operator==(const Loaded&) const = default;
};

Loaded LoadIn(const std::string& text, size_t parts,
              const std::vector<std::string>& lookups) {
  testing_support::TempFolder folder;
  folder.Write("surowce.txt", text);
  KnowledgeBase kb;
  testing_support::CreateKb(kb, 400, 100, 10, 2);
  kb.Folder = folder.path();
  kb.SubstanceListFile = "surowce.txt";
  LoadReporter quiet;
  Loaded loaded;
  try {
    LoadSubstanceLists(kb, quiet, parts);
  } catch (const KbError& error) {
    loaded.failure = error.lines;
  }
  loaded.main = testing_support::Names(kb.MainNames);
  loaded.aux = testing_support::Names(kb.AuxNames);
  loaded.main_count = kb.MainCount;
  loaded.aux_count = kb.AuxCount;
  for (const std::string& name : lookups) {
    loaded.found.push_back(kb.MainIndex.Find(name));
    loaded.found.push_back(kb.AuxIndex.Find(name));
  }
  return loaded;
}

// However the file is split, the lists are what one pass reads: names on
// lines of their own and after commas, quoted names holding commas and line
// ends, names in code page 437, empty names, a name listed twice, text
// behind the last end mark (an open quote among it), and the failures of a
// list too long and of a missing end mark.
TEST(SubstanceListsTest, ReadInAnyNumberOfPartsAsInOne) {
  std::string main;
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 6) {
      case 1:
        main += "\"kwas, nr " + n + "\"\r\n";
        break;
      case 2:
        main += "\"dwa\r\nwiersze " + n + "\"\r\n";
        break;
      case 3:
        main += "\x82ter " + n + ",tlen " + n + "\r\n";
        break;
      case 4:
        main += "\r\n";  // an empty name
        break;
      default:
        main += "nazwa " + n + "\n";
    }
  }
  main += "nazwa 0\r\n";  // listed twice: the first listing wins
  const std::string aux = "H2SO4\r\nNaOH,\"HCl, rozc.\"\r\n";
  const std::string end = "koniecsurowcowglownych\r\n";
  const std::string aux_end = "koniecpomocniczych\r\n";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"both lists", main + end + aux + aux_end + "nie \"czytane\r\n,,,\r\n"},
      {"no auxiliary end mark", main + end + aux},
      {"no end mark at all", main},
      {"a main list too long", main + main + end + aux + aux_end},
  };
  const std::vector<std::string> lookups = {
      "nazwa 0", "kwas, nr 7", "dwa\r\nwiersze 14", "tlen 3", "", "HCl, rozc.",
      "NaOH",    "nie"};
  for (const auto& c : cases) {
    const Loaded one = LoadIn(c.text, 1, lookups);
    EXPECT_EQ(one.main.at(2), "kwas, nr 1") << c.what;
    for (const size_t parts : {2, 3, 7, 16, 61, 400}) {
      EXPECT_EQ(LoadIn(c.text, parts, lookups), one)
          << c.what << " in " << parts << " parts";
    }
  }
}

}  // namespace
}  // namespace kompendium
