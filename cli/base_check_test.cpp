#include "cli/base_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "kb/kb_test_support.h"

namespace kompendium {
namespace {

std::string Record(const std::string& s1, const std::string& p,
                   const std::string& s2, const std::string& d) {
  return "\"" + s1 + "\",\"" + p + "\",\"" + s2 + "\"\r\n\"" + d +
         "\"\r\n\xDB\r\n";
}

// A base of many records with problems all through it, and descriptions
// holding lines that look like separators, so that the parts begin at
// true record starts and at false ones.
std::string ManyRecords(const std::string& end) {
  std::string base;
  for (int i = 0; i < 600; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 9) {
      case 1:
        base += Record("A", "Q", "x", "nieznany " + n);  // unknown product
        break;
      case 3:
        base += Record("A", "B", "x", "opis 2");  // a duplicate
        break;
      case 5:
        base += "\"A\",\"C\",\"x\"\r\n\"zly " + n + "\"\r\n#\r\n";  // separator
        break;
      case 7:
        base += Record("B",
                       "\x82"
                       "C",
                       "x", "w srodku\r\n\xDB\r\n" + n);
        break;
      default:
        base += Record(i % 2 ? "A" : "B", i % 4 ? "C" : "D", "x", "opis " + n);
    }
  }
  return base + end;
}

// However the reaction base is split, the check finds what one pass from
// its start finds, with the same lines and record numbers.
TEST(BaseCheckTest, FindsTheSameInAnyNumberOfParts) {
  const struct {
    const char* what;
    std::string base;
  } cases[] = {
      {"records to the end", ManyRecords("")},
      {"an abnormal end", ManyRecords("koniec\r\n")},
      {"a torn last record", ManyRecords("\"A\",\"B\",\"x\"\r\n\"urwany")},
      {"an end-of-file mark",
       ManyRecords("\x1A" + Record("A", "Q", "x", "po"))},
      {"an empty base", ""},
  };
  for (const auto& c : cases) {
    testing_support::TempFolder folder;
    folder.Write(
        "CONFIG.SYN",
        "MaxMain,6\r\nMaxAux,2\r\nMaxDescriptions,2000\r\nMetody,90\r\n"
        "Baza,baza.txt\r\nSurowce,lista.txt\r\nListing,T\r\n");
    folder.Write("lista.txt",
                 "A\r\nB\r\nC\r\nD\r\n\x82"
                 "C\r\nkoniecsurowcowglownych\r\nx\r\nkoniecpomocniczych\r\n");
    folder.Write("baza.txt", c.base);
    const std::vector<BaseProblem> one =
        CheckBase(folder.path(), std::nullopt, 1);
    EXPECT_FALSE(one.empty()) << c.what;
    for (const size_t parts : {2, 3, 7, 16, 61, 400}) {
      EXPECT_EQ(CheckBase(folder.path(), std::nullopt, parts), one)
          << c.what << " in " << parts << " parts";
    }
  }
}

// The lists' problems against a plain reading of them, in order: every
// later listing of a name (in its own list or in both) names the line of
// its first, and the first name beyond the room of the main list's table
// is an error in its place among them (after a later listing on its own
// line). Lists of thousands of names are looked through in parts.
TEST(BaseCheckTest, ReportsEveryLaterListingAndAListTooLongInListOrder) {
  const struct {
    const char* what;
    int main_names;
    int max_main;
    int aux_names;
    int max_aux = 50000;
  } cases[] = {
      {"short lists", 12, 20, 6},
      {"long lists", 10000, 20000, 3000},
      {"a main list beyond its table", 10000, 7000, 3000},
      {"the first name beyond it a later listing", 10000, 7003, 3000},
      {"an auxiliary list beyond its table", 10000, 20000, 3000, 2000},
      {"both lists beyond their tables", 10000, 7000, 3000, 2000},
      // Some 400 KB: the file's items are read in several parts at once.
      {"lists read in parts", 50000, 60000, 10000},
  };
  for (const auto& c : cases) {
    // Every seventh main name repeats an earlier one; of the auxiliary
    // ones, every fifth repeats a main name and every fifth an earlier
    // auxiliary one.
    std::vector<std::string> main_list;
    for (int i = 0; i < c.main_names; ++i) {
      main_list.push_back("s" + std::to_string(i % 7 == 3 ? i / 2 : i));
    }
    std::vector<std::string> aux_list;
    for (int j = 0; j < c.aux_names; ++j) {
      aux_list.push_back(j % 5 == 0   ? "s" + std::to_string(3 * j)
                         : j % 5 == 1 ? "a" + std::to_string(j / 2)
                                      : "a" + std::to_string(j));
    }
    std::string lists;
    std::vector<BaseProblem> expected;
    std::map<std::string, int> first_line;
    int line = 0;
    auto list = [&](const std::vector<std::string>& names, const char* end,
                    int largest, const char* what) {
      for (size_t k = 0; k < names.size(); ++k) {
        lists += names[k] + "\r\n";
        ++line;
        if (const auto seen = first_line.find(names[k]);
            seen != first_line.end()) {
          expected.push_back({false, "lista.txt", line,
                              "Nazwa *" + names[k] +
                                  "* jest juz na liscie (linia " +
                                  std::to_string(seen->second) +
                                  "); kazde wyszukanie znajdzie tamta."});
        } else {
          first_line[names[k]] = line;
        }
        if (k == static_cast<size_t>(largest)) {
          expected.push_back({true, "lista.txt", line,
                              std::string("Za dluga lista ") + what +
                                  " w pliku *lista.txt*: nazwa nr " +
                                  std::to_string(largest + 1) + " *" +
                                  names[k] +
                                  "* poza tablica (indeks poza zakresem 1.." +
                                  std::to_string(largest) + ")."});
        }
      }
      lists += std::string(end) + "\r\n";
      ++line;
    };
    list(main_list, "koniecsurowcowglownych", c.max_main, "surowcow glownych");
    list(aux_list, "koniecpomocniczych", c.max_aux, "surowcow pomocniczych");

    testing_support::TempFolder folder;
    char config[200];
    std::snprintf(config, sizeof config,
                  "MaxMain,%d\r\nMaxAux,%d\r\nMaxDescriptions,20\r\n"
                  "Metody,2\r\nBaza,baza.txt\r\nSurowce,lista.txt\r\n"
                  "Listing,T\r\n",
                  c.max_main, c.max_aux);
    folder.Write("CONFIG.SYN", config);
    folder.Write("lista.txt", lists);
    folder.Write("baza.txt", Record("s0", "s1", "a2", "jeden"));
    std::vector<BaseProblem> found;
    for (const BaseProblem& problem : CheckBase(folder.path())) {
      if (problem.file == "lista.txt") found.push_back(problem);
    }
    EXPECT_GT(expected.size(), 2u) << c.what;
    EXPECT_EQ(found, expected) << c.what;
  }
}

}  // namespace
}  // namespace kompendium
