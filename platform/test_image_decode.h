// For tests: images decoded back from the terminal pixel outputs' bytes by
// independent decoders (libsixel's own for sixel, libpng for PNG files).
#ifndef KOMPENDIUM_PLATFORM_TEST_IMAGE_DECODE_H_
#define KOMPENDIUM_PLATFORM_TEST_IMAGE_DECODE_H_

#include <gtest/gtest.h>
#include <png.h>
#include <sixel.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kompendium {

struct Rgb8 {
  int r = 0, g = 0, b = 0;
};

// Pixels run row by row from the top left: with a width of 10, column 3 of row 2 (both from 0) is
// pixels[23].
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb8> pixels;
};

inline DecodedImage DecodeSixel(std::string bytes) {
  DecodedImage img;
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int ncolors = 0;
  SIXELSTATUS status =
      sixel_decode_raw(reinterpret_cast<unsigned char*>(bytes.data()),
                       static_cast<int>(bytes.size()), &pixels, &img.width,
                       &img.height, &palette, &ncolors, nullptr);
  EXPECT_TRUE(SIXEL_SUCCEEDED(status));
  if (SIXEL_FAILED(status)) return img;
  for (int i = 0; i < img.width * img.height; ++i) {
    int c = pixels[i];
    EXPECT_LT(c, ncolors);
    // The palette holds three bytes per entry, so index 2 takes its red, green and blue from bytes
    // 6, 7 and 8.
    img.pixels.push_back(
        {palette[3 * c], palette[3 * c + 1], palette[3 * c + 2]});
  }
  // With a null allocator libsixel takes both buffers from malloc, and the caller owns them.
  std::free(pixels);
  std::free(palette);
  return img;
}

inline DecodedImage DecodePng(const std::string& bytes) {
  DecodedImage img;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    ADD_FAILURE() << "not a PNG file: " << image.message;
    return img;
  }
  image.format = PNG_FORMAT_RGB;
  // The size macro depends on the format, so the format must be set first: RGB gives width *
  // height * 3 bytes.
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << "PNG not decoded: " << image.message;
    return img;
  }
  img.width = static_cast<int>(image.width);
  img.height = static_cast<int>(image.height);
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    img.pixels.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
  }
  return img;
}

// Characters outside the alphabet, such as padding and line breaks, are skipped, and bits short of
// a full byte at the end are dropped: "TWE=" gives "Ma".
inline std::string DecodeBase64(const std::string& text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  int bits = 0;
  uint32_t acc = 0;
  for (char c : text) {
    int v = value(c);
    if (v < 0) continue;
    // Bits already written out stay in acc until they shift off the top; the unsigned wrap does
    // not matter, as at most the 12 low bits are still needed.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return out;
}

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_TEST_IMAGE_DECODE_H_
