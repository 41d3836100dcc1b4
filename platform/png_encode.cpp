#include "platform/png_encode.h"

#include <png.h>

#include <array>
#include <cstring>

namespace kompendium {

std::string EncodePng(const Framebuffer& fb) {
  if (fb.width() == 0 || fb.height() == 0) return {};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(fb.width());
  image.height = static_cast<png_uint_32>(fb.height());
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;

  std::array<uint8_t, 16 * 3> colormap{};
  for (int i = 0; i < 16; ++i) {
    Rgb6 c = fb.Palette(i);
    colormap[3 * i] = Component8(c.r);
    colormap[3 * i + 1] = Component8(c.g);
    colormap[3 * i + 2] = Component8(c.b);
  }

  png_alloc_size_t size = 0;
  const void* pixels = fb.pixels().data();
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0,
                                 colormap.data())) {
    png_image_free(&image);
    return {};
  }
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0,
                                 colormap.data())) {
    png_image_free(&image);
    return {};
  }
  out.resize(size);
  return out;
}

}  // namespace kompendium
