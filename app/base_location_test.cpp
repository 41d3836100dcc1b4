#include "app/base_location.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace kompendium {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class BaseLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) /
            ("base_location_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    Write(root_ / "bundled" / "CONFIG.SYN", "konfiguracja");
    Write(root_ / "bundled" / "reakcje.txt", "reakcje");
    Write(root_ / "bundled" / "examples" / "x" / "CONFIG.SYN", "przyklad");
    fs::create_directories(root_ / "empty");
    search_.current = root_ / "empty";
    search_.home = (root_ / "home").string();
    search_.bundled = {root_ / "not_installed", root_ / "bundled"};
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
  BaseSearch search_;
};

TEST_F(BaseLocationTest, NamedFolderOrCurrentFolderWithConfiguration) {
  search_.named = root_ / "elsewhere";
  EXPECT_EQ(ChooseBase(search_).folder, root_ / "elsewhere");
  search_.named.reset();
  Write(root_ / "own" / "config.syn", "x");  // any case
  search_.current = root_ / "own";
  const BaseChoice choice = ChooseBase(search_);
  EXPECT_EQ(choice.folder, root_ / "own");
  EXPECT_EQ(choice.notice, "");
  EXPECT_FALSE(fs::exists(root_ / "home"));
}

TEST_F(BaseLocationTest, WorkingCopyIsMadeOnceAndNeverOverwritten) {
  const fs::path copy = root_ / "home" / ".local/share/kompendium/base";
  BaseChoice choice = ChooseBase(search_);
  EXPECT_EQ(choice.folder, copy);
  EXPECT_EQ(choice.notice, "Utworzono kopie robocza bazy w " + copy.string() +
                               " (z " + (root_ / "bundled").string() + ").");
  EXPECT_EQ(Read(copy / "CONFIG.SYN"), "konfiguracja");
  EXPECT_EQ(Read(copy / "reakcje.txt"), "reakcje");
  EXPECT_FALSE(fs::exists(copy / "examples")) << "only the base's own files";

  Write(copy / "reakcje.txt", "reakcje i metody uzytkownika");
  Write(root_ / "bundled" / "reakcje.txt", "nowsze reakcje");
  choice = ChooseBase(search_);
  EXPECT_EQ(choice.folder, copy);
  EXPECT_EQ(choice.notice, "");
  EXPECT_EQ(Read(copy / "reakcje.txt"), "reakcje i metody uzytkownika");
}

// Two programs starting at once: the one whose copy lands says it made the
// working copy; the other finds it made and leaves it as it is.
TEST_F(BaseLocationTest, ACopyMadeMeanwhileByAnotherProgramIsLeftAsItIs) {
  const fs::path copy = root_ / "home" / ".local/share/kompendium/base";
  EXPECT_EQ(CopyBase(root_ / "bundled", copy), CopyOutcome::kMade);
  Write(copy / "reakcje.txt", "reakcje drugiego programu");
  EXPECT_EQ(CopyBase(root_ / "bundled", copy), CopyOutcome::kThere);
  EXPECT_EQ(Read(copy / "reakcje.txt"), "reakcje drugiego programu");
  EXPECT_EQ(CopyBase(root_ / "not_installed", root_ / "elsewhere" / "base"),
            CopyOutcome::kFailed);
}

TEST_F(BaseLocationTest, WhereTheWorkingCopyGoes) {
  struct Case {
    std::string xdg, home;
    fs::path expected;
  };
  const std::vector<Case> cases = {
      {"", "/home/u", "/home/u/.local/share/kompendium/base"},
      {"/data", "/home/u", "/data/kompendium/base"},
      {"wzgledny", "/home/u", "/home/u/.local/share/kompendium/base"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    search_.xdg_data_home = c.xdg;
    search_.home = c.home;
    EXPECT_EQ(WorkingCopyFolder(search_), c.expected) << c.xdg << c.home;
  }
}

TEST_F(BaseLocationTest, WithoutABundledBaseNothingIsMade) {
  search_.bundled = {root_ / "not_installed"};
  const BaseChoice choice = ChooseBase(search_);
  EXPECT_EQ(choice.folder, root_ / "home" / ".local/share/kompendium/base");
  EXPECT_EQ(choice.notice, "");
  EXPECT_FALSE(fs::exists(choice.folder));
}

// A bundled base whose files are read-only (a source tree made read-only,
// a base installed with mode 0444) still gives a working copy the user can
// append to: the copy is the user's own.
TEST_F(BaseLocationTest, WorkingCopyOfAReadOnlyBundledBaseIsWritable) {
  for (const char* name : {"CONFIG.SYN", "reakcje.txt"}) {
    fs::permissions(root_ / "bundled" / name, fs::perms::owner_read |
                                                  fs::perms::group_read |
                                                  fs::perms::others_read);
  }
  const BaseChoice choice = ChooseBase(search_);
  for (const char* name : {"CONFIG.SYN", "reakcje.txt"}) {
    const fs::perms perms = fs::status(choice.folder / name).permissions();
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none) << name;
    EXPECT_EQ(Read(choice.folder / name), Read(root_ / "bundled" / name));
  }
}

// Started inside the bundled base itself, the program works on the working
// copy: it never writes into the source tree or an installed base.
TEST_F(BaseLocationTest, TheBundledBaseIsNotTakenFromTheCurrentFolder) {
  search_.current = root_ / "bundled" / "." / "";
  const BaseChoice choice = ChooseBase(search_);
  EXPECT_EQ(choice.folder, root_ / "home" / ".local/share/kompendium/base");
  EXPECT_EQ(Read(choice.folder / "CONFIG.SYN"), "konfiguracja");
  // Nor when no working copy can be named: no base is found.
  search_.home.clear();
  EXPECT_FALSE(fs::exists(ChooseBase(search_).folder / "CONFIG.SYN"));
  // Named with --base it is used as named.
  search_.named = root_ / "bundled";
  EXPECT_EQ(ChooseBase(search_).folder, root_ / "bundled");
}

}  // namespace
}  // namespace kompendium
