/*
 * Checks the choice of transcript path on hand-filled TranscriptPlace values, so the results do
 * not depend on the environment of the test run. One test walks a table of made-up folders; the
 * other builds a real folder with a symbolic link, because a link can only be resolved on disk.
 */
#include "app/transcript_file.h"

#include <gtest/gtest.h>

#include "kb/kb_test_support.h"

namespace kompendium {
namespace {

namespace fs = std::filesystem;

TEST(TranscriptFileTest, NamedOrDefaultButNeverInTheSourceTree) {
  struct Case {
    const char* what;
    std::optional<std::string> named;
    const char* start;
    const char* source_tree;
    const char* home;
    const char* expected;
  };
  // These folders need not exist: weakly_canonical accepts missing parts. With start and home both
  // inside the tree, both candidates are refused and /tmp/k.txt is left.
  const std::vector<Case> cases = {
      {"a named file as named", "/raporty/z.txt", "/src/kompendium",
       "/src/kompendium", "/home/u", "/raporty/z.txt"},
      {"a relative name in the start folder, as asked", "z.txt",
       "/src/kompendium", "/src/kompendium", "/home/u",
       "/src/kompendium/z.txt"},
      {"default in a start folder of the user's", std::nullopt, "/home/u/prace",
       "/src/kompendium", "/home/u", "/home/u/prace/k.txt"},
      {"default started in the source tree (./run.sh)", std::nullopt,
       "/src/kompendium", "/src/kompendium", "/home/u", "/home/u/k.txt"},
      {"default started below it", std::nullopt, "/src/kompendium/data/",
       "/src/kompendium", "/home/u", "/home/u/k.txt"},
      {"a folder whose name only begins like the tree's", std::nullopt,
       "/src/kompendium-stary", "/src/kompendium", "/home/u",
       "/src/kompendium-stary/k.txt"},
      {"no home folder", std::nullopt, "/src/kompendium/build",
       "/src/kompendium", "", "/tmp/k.txt"},
      {"a home inside the tree", std::nullopt, "/src/kompendium",
       "/src/kompendium", "/src/kompendium/dom", "/tmp/k.txt"},
      {"no source tree known", std::nullopt, "/src/kompendium", "", "/home/u",
       "/src/kompendium/k.txt"},
  };
  for (const Case& c : cases) {
    // All rows share one expectation, so the trace names the row that failed.
    SCOPED_TRACE(c.what);
    TranscriptPlace place;
    place.named = c.named;
    place.default_name = "k.txt";
    place.start = c.start;
    place.source_tree = c.source_tree;
    // An empty string becomes an empty path, which stands for an unknown folder.
    place.home = c.home;
    place.temporary = "/tmp";
    EXPECT_EQ(TranscriptFile(place), fs::path(c.expected));
  }
}

// A start folder reached through a symbolic link into the tree is inside it.
TEST(TranscriptFileTest, LinkIntoTheSourceTreeCountsAsInside) {
  testing_support::TempFolder folder;
  fs::create_directories(folder.path() / "zrodla" / "data");
  fs::create_directory_symlink(folder.path() / "zrodla" / "data",
                               folder.path() / "skrot");
  TranscriptPlace place;
  place.default_name = "k.txt";
  // By its text alone this path is outside the tree, as "skrot" differs from "zrodla"; only
  // resolving the link turns it into zrodla/data.
  place.start = folder.path() / "skrot";
  place.source_tree = folder.path() / "zrodla";
  // This folder is not created, since TranscriptFile only works out a path and opens nothing.
  place.home = folder.path() / "dom";
  EXPECT_EQ(TranscriptFile(place), folder.path() / "dom" / "k.txt");
}

}  // namespace
}  // namespace kompendium
