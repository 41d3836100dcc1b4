#include "platform/sixel_output.h"

#include <sixel.h>

#include <array>
#include <vector>

namespace kompendium {

namespace {

int Append(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<size_t>(size));
  return size;
}

}  // namespace

std::string SixelOutput::ShowImage(const Framebuffer& fb) {
  if (fb.width() == 0 || fb.height() == 0) return {};
  std::string out;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, Append, &out, nullptr))) {
    return {};
  }
  if (SIXEL_FAILED(sixel_dither_new(&dither, 16, nullptr))) {
    sixel_output_unref(output);
    return {};
  }
  std::array<unsigned char, 16 * 3> palette{};
  for (int i = 0; i < 16; ++i) {
    Rgb6 c = fb.Palette(i);
    palette[3 * i] = Component8(c.r);
    palette[3 * i + 1] = Component8(c.g);
    palette[3 * i + 2] = Component8(c.b);
  }
  sixel_dither_set_palette(dither, palette.data());
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  // The encoder may write into the buffer, so it gets a copy.
  std::vector<unsigned char> pixels(fb.pixels().begin(), fb.pixels().end());
  SIXELSTATUS status =
      sixel_encode(pixels.data(), fb.width(), fb.height(), 0, dither, output);
  sixel_dither_unref(dither);
  sixel_output_unref(output);
  if (SIXEL_FAILED(status)) return {};
  return out;
}

}  // namespace kompendium
