/*
 * Loads the start picture from disk and paints it into the framebuffer. ShowPicture sets the grey
 * palette, finds the file and hands its path to ReadPictureFile. The status that comes back
 * selects a message, and the bytes go to DrawPicture whatever the status, so a shortened file
 * still shows its beginning and an empty vector draws nothing.
 */
#include "ui/picture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "kb/data_files.h"

namespace kompendium {

namespace {

// Where a message about the picture file goes: below the start screen's
// text, left of the picture.
constexpr int kMessageRow = 26;

// Null stands for a file read whole: ShowPicture then prints nothing.
const char* MessageFor(PictureStatus status) {
  switch (status) {
    case PictureStatus::kMissing:
      return "Brak pliku patron.pcv: fotografia nie bedzie pokazana.";
    case PictureStatus::kEmpty:
      return "Plik patron.pcv jest pusty: brak fotografii.";
    case PictureStatus::kUnreadable:
      return "Nie mozna odczytac pliku patron.pcv: brak fotografii.";
    case PictureStatus::kTooLong:
      return "Plik patron.pcv za dlugi: pokazano tylko poczatek.";
    case PictureStatus::kRead:
      break;
  }
  return nullptr;
}

}  // namespace

PictureFile ReadPictureFile(const std::filesystem::path& path) {
  PictureFile picture;
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) {
    picture.status = PictureStatus::kMissing;
    return picture;
  }
  // A directory exists too, so it is turned away here before a stream is opened on it.
  if (!std::filesystem::is_regular_file(status)) {
    picture.status = PictureStatus::kUnreadable;
    return picture;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    picture.status = PictureStatus::kUnreadable;
    return picture;
  }
  picture.bytes.assign(std::istreambuf_iterator<char>(in),
                       std::istreambuf_iterator<char>());
  if (in.bad()) {
    picture.bytes.clear();
    picture.status = PictureStatus::kUnreadable;
  } else if (picture.bytes.empty()) {
    picture.status = PictureStatus::kEmpty;
  } else if (picture.bytes.size() > kMaxPictureBytes) {
    // The width byte counts towards the limit, so 32762 pixel bytes or 65524 pixels remain.
    picture.bytes.resize(kMaxPictureBytes);
    picture.status = PictureStatus::kTooLong;
  } else {
    picture.status = PictureStatus::kRead;
  }
  return picture;
}

int DrawPicture(Framebuffer& fb, int x0, int y0,
                std::span<const uint8_t> file) {
  if (file.empty()) return 0;
  const int width = file[0] + 1;
  int x = x0;
  int y = y0;
  long pixels = 0;
  auto put = [&](uint8_t colour) {
    fb.SetPixel(x, y, colour);
    ++pixels;
    // The row ends by the picture's width, not the screen's, so clipped pixels still advance x and
    // the next row starts in the right place.
    if (++x > x0 + width - 1) {
      x = x0;
      ++y;
    }
  };
  for (uint8_t byte : file.subspan(1)) {
    put(static_cast<uint8_t>(byte >> 4));
    put(static_cast<uint8_t>(byte & 15));
  }
  // Rounds up: width 5 and four pixel bytes give (8 + 4) / 5 = 2 rows. A file with only the width
  // byte gives 0.
  return static_cast<int>((pixels + width - 1) / width);
}

void ShowPicture(Session& s) {
  Framebuffer& fb = s.io.display().fb;
  for (int a = 0; a < 16; ++a) {
    const auto grey = static_cast<uint8_t>(4 * a);
    fb.SetPaletteEntry(a, {grey, grey, grey});
  }
  // Found like the data files: by its exact name, else in any case.
  const std::filesystem::path path =
      FindDataFile(s.kb.Folder, kPictureFileName)
          .value_or(s.kb.Folder / kPictureFileName);
  PictureFile picture = ReadPictureFile(path);
  if (const char* message = MessageFor(picture.status)) {
    TextScreen& screen = s.io.screen();
    screen.Locate(std::min(kMessageRow, screen.rows()), 1);
    screen.Print(message);
  }
  DrawPicture(fb, s.PictureX, s.PictureY, picture.bytes);
}

}  // namespace kompendium
