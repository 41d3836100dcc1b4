/*
 * Encodes an image with libsixel, which hands its output piece by piece to a callback that appends
 * to a string. Colours that fit a palette are passed on exactly, as indices; otherwise libsixel
 * picks 256 from the pixels. Each step runs only if the one before succeeded, and a failure gives
 * an empty string rather than half an image.
 */
#include "platform/sixel_output.h"

#include <sixel.h>

#include <vector>

namespace kompendium {

namespace {

// `priv` is the string given to sixel_output_new, which must outlive the output object.
int Append(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<size_t>(size));
  return size;
}

}  // namespace

std::string SixelOutput::ShowImage(const RgbImage& image, int, int) {
  if (image.width <= 0 || image.height <= 0) return {};
  std::string out;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, Append, &out, nullptr))) {
    return {};
  }
  ImagePalette palette = PaletteOf(image);
  // The encoder may write into the buffer, so it gets a copy.
  std::vector<unsigned char> pixels;
  SIXELSTATUS status = SIXEL_OK;
  if (palette.fits) {
    status = sixel_dither_new(
        &dither, static_cast<int>(palette.colours.size() / 3), nullptr);
    if (SIXEL_SUCCEEDED(status)) {
      sixel_dither_set_palette(dither, palette.colours.data());
      sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
      pixels = std::move(palette.indices);
    }
  } else {
    pixels.assign(image.rgb.begin(), image.rgb.end());
    status = sixel_dither_new(&dither, 256, nullptr);
    if (SIXEL_SUCCEEDED(status)) {
      status = sixel_dither_initialize(dither, pixels.data(), image.width,
                                       image.height, SIXEL_PIXELFORMAT_RGB888,
                                       SIXEL_LARGE_AUTO, SIXEL_REP_AUTO,
                                       SIXEL_QUALITY_AUTO);
    }
  }
  if (SIXEL_SUCCEEDED(status)) {
    status = sixel_encode(pixels.data(), image.width, image.height, 0, dither,
                          output);
  }
  // Both success and failure pass here, so the two references are released once; dither is null if
  // its creation failed.
  if (dither) sixel_dither_unref(dither);
  sixel_output_unref(output);
  if (SIXEL_FAILED(status)) return {};
  return out;
}

}  // namespace kompendium
