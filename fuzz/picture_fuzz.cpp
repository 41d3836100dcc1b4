// The start picture from a fuzzed patron.pcv: the first four bytes place the
// picture (x, then y, each a 16-bit little-endian integer, as the start
// screen's PictureX and PictureY), the rest is the file. Inputs shorter than
// four bytes leave the file missing. ShowPicture must draw whatever it can,
// clipped to the framebuffer, and never fail.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"
#include "platform/display.h"
#include "platform/framebuffer.h"
#include "platform/headless_console.h"
#include "ui/picture.h"
#include "ui/session.h"

namespace {

int16_t LittleEndian16(const uint8_t* bytes) {
  const uint16_t u = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  int16_t value = 0;
  std::memcpy(&value, &u, sizeof value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& folder = kompendium::fuzz::FreshScratchFolder();
  kompendium::HeadlessConsole io;
  kompendium::Session s(io);
  s.kb.Folder = folder;
  io.display().SetMode(kompendium::VideoMode::kVga640x480);
  std::span<const uint8_t> file;
  if (size >= 4) {
    s.PictureX = LittleEndian16(data);
    s.PictureY = LittleEndian16(data + 2);
    file = std::span<const uint8_t>(data + 4, size - 4);
    kompendium::fuzz::WriteFile(
        folder / kompendium::kPictureFileName,
        std::string_view(reinterpret_cast<const char*>(file.data()),
                         file.size()));
  }
  kompendium::ShowPicture(s);
  for (int a = 0; a < 16; ++a) {
    const auto grey = static_cast<uint8_t>(4 * a);
    FUZZ_CHECK(
        (io.display().fb.Palette(a) == kompendium::Rgb6{grey, grey, grey}));
  }

  // The row count covers every pixel of the (possibly cut) file.
  if (!file.empty()) {
    const std::span<const uint8_t> drawn =
        file.first(std::min(file.size(), kompendium::kMaxPictureBytes));
    kompendium::Framebuffer small(32, 24);
    const int rows =
        kompendium::DrawPicture(small, s.PictureX, s.PictureY, drawn);
    const long width = drawn[0] + 1;
    const long pixels = 2 * static_cast<long>(drawn.size() - 1);
    FUZZ_CHECK(rows == (pixels + width - 1) / width);
  }
  return 0;
}
