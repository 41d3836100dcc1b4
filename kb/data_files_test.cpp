#include "kb/data_files.h"

#include <gtest/gtest.h>

#include <string>

#include "kb/kb_test_support.h"

namespace kompendium {
namespace {

TEST(DataFilesTest, OfSeveralSpellingsTheExactOneElseTheFirstInNameOrder) {
  testing_support::TempFolder folder;
  for (const char* name : {"baza.txt", "bAZA.txt", "Baza.TXT", "BAZA.txt"})
    folder.Write(name, name);
  EXPECT_EQ(FindDataFile(folder.path(), "BAZA.TXT")->filename(), "BAZA.txt");
  EXPECT_EQ(FindDataFile(folder.path(), "baza.txt")->filename(), "baza.txt");
}

// Whether a file is plain ASCII decides the encoding new methods are
// appended in; the bytes behind an end-of-file mark count as well.
TEST(DataFilesTest, AsciiTellsWhetherAnyByteOfTheFileIsAbove127) {
  struct Case {
    std::string bytes;
    bool ascii;
  };
  const Case cases[] = {
      {"a,b\r\n", true},
      {"", true},
      {"a,b\x1A", true},
      {"a,b\x1A\x82", false},
      {"k\x82t\r\n", false},
      {"\xEF\xBB\xBF"
       "a",
       false},
  };
  const KnowledgeBase kb;
  for (const Case& c : cases) {
    EXPECT_EQ(CheckedDataText(kb, "baza.txt", FileBytes(c.bytes)).ascii,
              c.ascii)
        << c.bytes;
  }
}

// What an item reader reads: the text after a byte order mark, up to the
// old end-of-file mark.
TEST(DataFilesTest, ItemTextEndsAtTheEndOfFileMark) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"a,b\r\n", "a,b\r\n"},
      {"", ""},
      {"a,b\x1A", "a,b"},
      {"a\x1A,b\r\n\x1A", "a"},
      {"\xEF\xBB\xBF"
       "a\x1A"
       "b",
       "a"},
  };
  const KnowledgeBase kb;
  for (const auto& c : cases) {
    EXPECT_EQ(CheckedDataText(kb, "baza.txt", FileBytes(c.bytes)).ItemText(),
              c.text)
        << c.bytes;
  }
}

}  // namespace
}  // namespace kompendium
