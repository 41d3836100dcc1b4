#include "kb/base_file_lock.h"

#include <gtest/gtest.h>

#include <string>

#include "kb/kb_test_support.h"

namespace kompendium {
namespace {

// A base is read in parts at once; every byte must land where it lies in
// the file, from its start or from an offset, whatever the size (none, less
// than a part, several parts and a remainder).
TEST(LockedBaseFileTest, ReadAllReadsEveryByteInItsPlace) {
  testing_support::TempFolder folder;
  for (const size_t size :
       {size_t{0}, size_t{1}, size_t{1000}, (size_t{8} << 20) * 3 + 12345}) {
    SCOPED_TRACE(std::to_string(size) + " bytes");
    std::string text(size, '\0');
    // No stretch of it repeats at a part's distance.
    uint32_t x = 12345;
    for (char& c : text) {
      x = x * 1103515245u + 12345u;
      c = static_cast<char>(x >> 24);
    }
    folder.Write("baza.txt", text);
    LockedBaseFile file;
    FileError error;
    ASSERT_TRUE(file.Open(folder.path() / "baza.txt",
                          LockedBaseFile::Mode::kRead, error));
    FileBytes bytes(std::string_view("stale"));
    ASSERT_TRUE(file.ReadAll(bytes));
    EXPECT_EQ(bytes.size(), size);
    EXPECT_TRUE(bytes.view() == text);
    // And from an offset, as appends read what others wrote.
    std::string tail;
    ASSERT_TRUE(file.ReadFrom(static_cast<int64_t>(size / 3), tail));
    EXPECT_TRUE(tail == text.substr(size / 3));
  }
}

}  // namespace
}  // namespace kompendium
