/*
 * Encodes an image in memory with libpng's simplified API. PaletteOf chooses the layout: indices
 * with a colour map where the colours fit, plain RGB otherwise. An image without pixels gives an
 * empty string, as does a failed encoding.
 */
#include "platform/png_encode.h"

#include <png.h>

#include <cstring>

namespace kompendium {

std::string EncodePng(const RgbImage& image) {
  if (image.width <= 0 || image.height <= 0) return {};
  const ImagePalette palette = PaletteOf(image);
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  const void* pixels = image.rgb.data();
  const void* colormap = nullptr;
  if (palette.fits) {
    png.format = PNG_FORMAT_RGB_COLORMAP;
    png.colormap_entries = static_cast<png_uint_32>(palette.colours.size() / 3);
    pixels = palette.indices.data();
    colormap = palette.colours.data();
  } else {
    png.format = PNG_FORMAT_RGB;
  }
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed; the second call then writes into a
  // string of that size.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels, 0,
                                 colormap)) {
    png_image_free(&png);
    return {};
  }
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, pixels, 0,
                                 colormap)) {
    png_image_free(&png);
    return {};
  }
  out.resize(size);
  return out;
}

}  // namespace kompendium
