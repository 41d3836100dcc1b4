#include "cli/base_check.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace kompendium
