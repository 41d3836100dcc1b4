#include "kb/data_files.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kompendium
