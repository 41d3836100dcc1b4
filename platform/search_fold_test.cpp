#include "platform/search_fold.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/name_finder.h"

namespace kompendium {
namespace {

TEST(SearchFoldTest, CaseAndDiacriticsFoldAway) {
  const struct {
    std::string text;
    std::string folded;
  } kCases[] = {
      {"Kwas SALICYLOWY 2", "kwas salicylowy 2"},
      {"żółć", "zolc"},
      {"ŻÓŁĆ", "zolc"},
      {"Zolc", "zolc"},
      {"ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ", "acelnoszz acelnoszz"},
      {"Άλφα-ΚΕΤΟΓΛΟΥΤΑΡΑΤ", "αλφα-κετογλουταρατ"},
      {"ς", "σ"},  // the final sigma folds with the other form
      // Combining marks typed apart from their letter fold the same way.
      {"z\xCC\x87o\xCC\x81", "zo"},
      // Bytes that are not UTF-8 are code page 437: 0x82 is é, 0x99 Ö.
      {"caf\x82 \x99l", "cafe ol"},
      {"", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(SearchFold(c.text), c.folded) << c.text;
  }
}

TEST(NameFinderTest, NextMatchFromAStartWrapsOnce) {
  // Entry 0 stays empty, as in the name tables.
  const std::vector<std::string_view> names = {
      "",        "benzen", "Kwas salicylowy",   "fenol",
      "żółcień", "ZOLC",   "aldehyd salicylowy"};
  NameFinder finder(names, 1, 6);
  const struct {
    std::string text;
    int start;
    std::optional<int> found;
  } kCases[] = {
      {"salicyl", 1, 2}, {"salicyl", 3, 6}, {"SALICYL", 7, 2},
      {"salicyl", 6, 6}, {"zolc", 1, 4},    {"Żółc", 5, 5},
      {"en", 2, 3},      {"en", 5, 1},      {"benzen", 2, 1},
      {"xyz", 1, {}},    {"", 1, {}},       {"salicyl", 0, 2},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(finder.NextMatch(c.text, c.start), c.found)
        << c.text << " from " << c.start;
  }
  // Only the entries first..last are looked at.
  NameFinder part(names, 3, 5);
  EXPECT_EQ(part.NextMatch("salicyl", 3), std::nullopt);
  EXPECT_EQ(part.NextMatch("zolc", 3), 4);
}

}  // namespace
}  // namespace kompendium
