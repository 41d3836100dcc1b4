// The start picture: a small grey-scale image in the file patron.pcv, drawn
// into the 640x480 framebuffer of the start screen.
//
// File layout: one byte holding the row width minus one (rows of 1 to 256
// pixels), then the pixels, two per byte, the high four bits first, each a
// colour index 0-15. No height and no end mark: the pixels fill rows of the
// given width from the top and end with the file; a row may end in the middle
// of a byte and the last row may be incomplete.
#ifndef KOMPENDIUM_UI_PICTURE_H_
#define KOMPENDIUM_UI_PICTURE_H_

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/framebuffer.h"
#include "ui/session.h"

namespace kompendium {

inline constexpr const char* kPictureFileName = "patron.pcv";
// The picture buffer is indexed by a 16-bit integer up to the file length
// plus 4, so a longer file is only drawn as far as its first bytes go.
inline constexpr size_t kMaxPictureBytes = 32767 - 4;

enum class PictureStatus {
  kRead,        // the whole file is in `bytes`
  kMissing,     // no such file
  kEmpty,       // the file has no bytes, not even the width
  kUnreadable,  // the file is there but cannot be read
  kTooLong,     // only the first kMaxPictureBytes bytes are in `bytes`
};

struct PictureFile {
  PictureStatus status = PictureStatus::kMissing;
  std::vector<uint8_t> bytes;
};

PictureFile ReadPictureFile(const std::filesystem::path& path);

// Draws the picture bytes (width byte first) with the top-left corner at
// (x, y); pixels beyond the framebuffer are clipped. Returns the number of
// rows, an incomplete last row counting as one.
int DrawPicture(Framebuffer& fb, int x, int y, std::span<const uint8_t> file);

// Gives palette entry a (0-15) the grey 4a, 4a, 4a, reads patron.pcv (by its
// exact name, else in any case) from the knowledge base's folder and draws it
// at (PictureX, PictureY). A picture that cannot be read, or only in part, is
// reported on the screen (row 26, left of the picture) and the start screen
// goes on. Needs the 640x480 mode.
void ShowPicture(Session& s);

}  // namespace kompendium

#endif  // KOMPENDIUM_UI_PICTURE_H_
