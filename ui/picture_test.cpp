#include "ui/picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless_console.h"

namespace kompendium {
namespace {

namespace fs = std::filesystem;

class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() /
        ("picture_test_" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    session_.kb.Folder = folder_;
    io_.display().SetMode(VideoMode::kVga640x480);
    session_.PictureX = 470;
    session_.PictureY = 250;
  }
  void TearDown() override { fs::remove_all(folder_); }

  void WritePicture(const std::vector<uint8_t>& bytes) {
    std::ofstream out(folder_ / kPictureFileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  Framebuffer& fb() { return io_.display().fb; }
  std::string Row26() { return io_.screen().RowText(26); }

  fs::path folder_;
  HeadlessConsole io_;
  Session session_{io_};
};

// Pixels of the picture area, row by row, as hex digits ('.' for 0), for the
// first `rows` rows and `cols` columns from (470, 250).
std::string Area(const Framebuffer& fb, int cols, int rows) {
  std::string out;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      int p = fb.Pixel(470 + x, 250 + y);
      out += p == 0 ? '.' : "0123456789ABCDEF"[p];
    }
    out += '\n';
  }
  return out;
}

TEST_F(PictureTest, RowsFollowTheWidthByte) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    int rows;
    std::string area;  // 6 columns, 4 rows
  };
  const std::vector<Case> cases = {
      // Width 1: every pixel starts a new row.
      {"width 1", {0, 0x12, 0x34}, 4, "1.....\n2.....\n3.....\n4.....\n"},
      // Width 5: the third byte's low half begins the second row, which stays
      // incomplete.
      {"width 5",
       {4, 0x12, 0x34, 0x56, 0x78},
       2,
       "12345.\n678...\n......\n......\n"},
      // Width 2, one byte per row.
      {"width 2", {1, 0xF1, 0x2F, 0x33}, 3, "F1....\n2F....\n33....\n......\n"},
  };
  for (const Case& c : cases) {
    fb().Clear();
    EXPECT_EQ(DrawPicture(fb(), 470, 250, c.file), c.rows) << c.name;
    EXPECT_EQ(Area(fb(), 6, 4), c.area) << c.name;
  }
}

TEST_F(PictureTest, WidestPictureFillsHundredRowsToTheScreenEdge) {
  // First byte 169: rows of 170 pixels; 85 bytes make one row.
  std::vector<uint8_t> file(1 + 85 * 100, 0x77);
  file[0] = 169;
  file[85] = 0x7A;  // last byte of the first row: its low half at x = 639
  file[86] = 0xB7;  // first byte of the second row: its high half at x = 470
  file.back() = 0x7C;
  EXPECT_EQ(DrawPicture(fb(), 470, 250, file), 100);
  EXPECT_EQ(fb().Pixel(639, 250), 0xA);
  EXPECT_EQ(fb().Pixel(470, 251), 0xB);
  EXPECT_EQ(fb().Pixel(639, 349), 0xC);
  EXPECT_EQ(fb().Pixel(470, 350), 0);
  EXPECT_EQ(fb().Pixel(469, 250), 0);
}

TEST_F(PictureTest, RowsWiderThanTheScreenAreClipped) {
  // Width 256 from x = 470: pixels 170 to 255 of a row fall beyond x = 639
  // and are dropped; the next row still starts at x = 470.
  std::vector<uint8_t> file(1 + 128 * 2, 0x00);
  file[0] = 255;
  file[1 + 128] = 0x90;  // first byte of the second row
  EXPECT_EQ(DrawPicture(fb(), 470, 250, file), 2);
  EXPECT_EQ(fb().Pixel(470, 251), 9);
  EXPECT_EQ(fb().Pixel(470, 250), 0);
}

TEST_F(PictureTest, ShowPictureSetsGreysAndDrawsAtThePosition) {
  WritePicture({1, 0x0F, 0xF0});
  io_.screen().PrintLine("Tekst");
  ShowPicture(session_);
  for (int a = 0; a < 16; ++a) {
    const auto g = static_cast<uint8_t>(4 * a);
    EXPECT_EQ(fb().Palette(a), (Rgb6{g, g, g})) << a;
  }
  EXPECT_EQ(fb().Palette(15), (Rgb6{60, 60, 60}));
  EXPECT_EQ(fb().Palette(0), (Rgb6{0, 0, 0}));
  EXPECT_EQ(Area(fb(), 3, 3), ".F.\nF..\n...\n");
  // A good picture gives no message.
  EXPECT_EQ(io_.screen().Dump(), "Tekst" + std::string(29, '\n'));
}

TEST_F(PictureTest, FileNameInAnotherCaseIsFound) {
  // File names are matched without regard to case: PATRON.PCV is the picture.
  {
    std::ofstream out(folder_ / "PATRON.PCV", std::ios::binary);
    out.write("\x01\x0F", 2);
  }
  ShowPicture(session_);
  EXPECT_EQ(Area(fb(), 2, 1), ".F\n");
  EXPECT_EQ(Row26(), std::string(80, ' '));
}

TEST_F(PictureTest, BrokenFilesAreReportedAndTheScreenGoesOn) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& file);
    std::string message;
  };
  const std::vector<Case> cases = {
      {"missing", [](const fs::path&) {},
       "Brak pliku patron.pcv: fotografia nie bedzie pokazana."},
      {"empty", [](const fs::path& f) { std::ofstream out(f); },
       "Plik patron.pcv jest pusty: brak fotografii."},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); },
       "Nie mozna odczytac pliku patron.pcv: brak fotografii."},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder_ / kPictureFileName);
    c.make(folder_ / kPictureFileName);
    io_.display().SetMode(VideoMode::kVga640x480);
    ShowPicture(session_);
    EXPECT_EQ(Row26().substr(0, c.message.size()), c.message) << c.name;
    EXPECT_EQ(fb().Palette(15), (Rgb6{60, 60, 60})) << c.name;
    EXPECT_EQ(Area(fb(), 4, 4), "....\n....\n....\n....\n") << c.name;
  }
}

TEST_F(PictureTest, TooLongFileShowsItsBeginning) {
  // The buffer holds at most 32763 bytes; the rest of the file is dropped.
  std::vector<uint8_t> file(kMaxPictureBytes + 100, 0x55);
  file[0] = 1;                        // width 2: one byte per row
  file[kMaxPictureBytes - 1] = 0x66;  // last byte kept: row 32761
  file[kMaxPictureBytes] = 0x99;      // first byte dropped
  WritePicture(file);
  PictureFile read = ReadPictureFile(folder_ / kPictureFileName);
  EXPECT_EQ(read.status, PictureStatus::kTooLong);
  ASSERT_EQ(read.bytes.size(), kMaxPictureBytes);
  EXPECT_EQ(read.bytes.back(), 0x66);

  ShowPicture(session_);
  EXPECT_EQ(Row26().substr(0, 50),
            "Plik patron.pcv za dlugi: pokazano tylko poczatek.");
  EXPECT_EQ(fb().Pixel(470, 250), 5);
  EXPECT_EQ(fb().Pixel(471, 479), 5);
}

}  // namespace
}  // namespace kompendium
