// The image outputs checked end to end: each output's bytes are decoded by an
// independent decoder (libsixel's own for sixel, libpng for the PNG inside
// the other two protocols) and must give back the framebuffer's colours.
#include <gtest/gtest.h>
#include <png.h>
#include <sixel.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base64.h"
#include "platform/bitmap_font.h"
#include "platform/iterm2_output.h"
#include "platform/kitty_output.h"
#include "platform/picture_fit.h"
#include "platform/sixel_output.h"
#include "platform/test_image_decode.h"

namespace kompendium {
namespace {

// A framebuffer with every colour index in it: text, a line, bands of all 16
// colours and a stretch of single-pixel noise.
Framebuffer Fixture(bool greys) {
  // A band, noise or line drawn later covers what lies under it, so the order of the steps is part
  // of the picture.
  Framebuffer fb(640, 480);
  if (greys) {
    // Index a gets the grey 4 * a, from 0 for index 0 to 60 for index 15: sixteen distinct levels
    // that stay below 64.
    for (int a = 0; a < 16; ++a) {
      auto g = static_cast<uint8_t>(4 * a);
      fb.SetPaletteEntry(a, {g, g, g});
    }
  }
  for (int y = 300; y < 480; ++y) {
    // x / 40 runs from 0 to 15 over the 640 columns, so each index gets a band 40 pixels wide.
    for (int x = 0; x < 640; ++x)
      fb.SetPixel(x, y, static_cast<uint8_t>(x / 40));
  }
  // The fixed seed gives the same noise in every run; the unsigned arithmetic wraps by definition,
  // and the bits from 16 up are used because the low bits of such a generator repeat quickly.
  unsigned seed = 12345;
  for (int y = 200; y < 260; ++y) {
    for (int x = 100; x < 540; ++x) {
      seed = seed * 1103515245u + 12345u;
      fb.SetPixel(x, y, static_cast<uint8_t>((seed >> 16) & 15));
    }
  }
  const char* text = "KOMPENDIUM 1.4";
  for (int i = 0; text[i]; ++i) {
    fb.DrawGlyph(8 * i, 0, static_cast<uint8_t>(text[i]), 15, 1, Font8x16());
  }
  fb.Line(0, 479, 639, 0, 14);
  return fb;
}

// Every pixel must match the palette colour of its index within `tolerance`
// per 8-bit component (sixel colours travel as percentages).
void ExpectSameColours(const Framebuffer& fb, const DecodedImage& img,
                       int tolerance) {
  // The sizes must agree before the loop, which finds each decoded pixel by the image's own width.
  ASSERT_EQ(img.width, fb.width());
  ASSERT_EQ(img.height, fb.height());
  int wrong = 0;
  for (int y = 0; y < fb.height(); ++y) {
    for (int x = 0; x < fb.width(); ++x) {
      Rgb6 want = fb.Palette(fb.Pixel(x, y));
      const Rgb8& got = img.pixels[static_cast<size_t>(y) * img.width + x];
      if (std::abs(got.r - Component8(want.r)) > tolerance ||
          std::abs(got.g - Component8(want.g)) > tolerance ||
          std::abs(got.b - Component8(want.b)) > tolerance) {
        // All mismatches are counted, but only the first five are printed, so a wholly wrong image
        // doesn't flood the log.
        if (++wrong <= 5) {
          ADD_FAILURE() << "pixel " << x << "," << y << " index "
                        << int(fb.Pixel(x, y)) << " decoded as " << got.r << ","
                        << got.g << "," << got.b;
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(Base64Test, EncodesWithPadding) {
  EXPECT_EQ(Base64(""), "");
  EXPECT_EQ(Base64("f"), "Zg==");
  EXPECT_EQ(Base64("fo"), "Zm8=");
  EXPECT_EQ(Base64("foo"), "Zm9v");
  // The length is given because the text holds a zero byte, at which a plain literal would end.
  // The bits of ff 00 80 in groups of six are 63, 48, 2 and 0, hence "/wCA" without padding.
  EXPECT_EQ(Base64(std::string("\xff\x00\x80", 3)), "/wCA");
}

TEST(SixelOutputTest, LibsixelDecodesTheFramebufferColours) {
  for (bool greys : {false, true}) {
    Framebuffer fb = Fixture(greys);
    SixelOutput out;
    std::string bytes = out.ShowImage(FramebufferImage(fb), 80, 25);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.rfind("\x1bP", 0), 0u) << "starts with DCS";
    // One percent is 2.55 steps of 255, so a component that went through whole percentages may
    // come back up to 3 off.
    ExpectSameColours(fb, DecodeSixel(bytes), 3);
  }
}

TEST(KittyOutputTest, ChunkedPngDecodesToTheFramebufferColours) {
  Framebuffer fb = Fixture(true);
  KittyOutput out;
  const std::string bytes = out.ShowImage(FramebufferImage(fb), 80, 25);
  // Split into APC chunks: each "ESC _ G <keys> ; <payload> ESC \".
  std::string payload;
  size_t at = 0;
  int chunks = 0;
  std::string last_keys;
  while (at < bytes.size()) {
    ASSERT_EQ(bytes.compare(at, 3, "\x1b_G"), 0) << "chunk " << chunks;
    // Base64 has neither a semicolon nor ESC, so the first of each after `at` bounds the payload.
    size_t semi = bytes.find(';', at);
    size_t end = bytes.find("\x1b\\", at);
    ASSERT_NE(semi, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    std::string keys = bytes.substr(at + 3, semi - at - 3);
    if (chunks == 0) {
      EXPECT_NE(keys.find("f=100"), std::string::npos);
      EXPECT_NE(keys.find("c=80,r=25"), std::string::npos)
          << "placed over the cells: " << keys;
    }
    // The kitty protocol allows at most 4096 payload bytes in a chunk.
    EXPECT_LE(end - semi - 1, 4096u);
    payload += bytes.substr(semi + 1, end - semi - 1);
    last_keys = keys;
    at = end + 2;
    ++chunks;
  }
  EXPECT_GT(chunks, 0);
  // m=0 marks the last chunk. As the first one must also carry the format and placement keys, this
  // passes only if the image took at least two chunks.
  EXPECT_EQ(last_keys, "m=0");
  ExpectSameColours(fb, DecodePng(DecodeBase64(payload)), 0);
  EXPECT_EQ(out.RemoveImages(), "\x1b_Ga=d,d=A,q=2\x1b\\");
}

TEST(Iterm2OutputTest, InlineFileDecodesToTheFramebufferColours) {
  Framebuffer fb = Fixture(false);
  Iterm2Output out;
  const std::string bytes = out.ShowImage(FramebufferImage(fb), 80, 25);
  const std::string head = "\x1b]1337;File=";
  ASSERT_EQ(bytes.rfind(head, 0), 0u);
  ASSERT_EQ(bytes.back(), '\a');
  size_t colon = bytes.find(':');
  ASSERT_NE(colon, std::string::npos);
  std::string args = bytes.substr(head.size(), colon - head.size());
  // After the colon come size - colon - 1 bytes; one less leaves out the closing BEL.
  std::string png =
      DecodeBase64(bytes.substr(colon + 1, bytes.size() - colon - 2));
  EXPECT_NE(args.find("inline=1"), std::string::npos);
  EXPECT_NE(args.find(";width=80;height=25;"), std::string::npos)
      << "sized in cells: " << args;
  // The size argument counts the decoded PNG bytes, not the longer base64 text.
  EXPECT_NE(args.find("size=" + std::to_string(png.size()) + ";"),
            std::string::npos);
  ExpectSameColours(fb, DecodePng(png), 0);
}

TEST(SixelOutputTest, ImageOfManyColoursIsQuantisedCloseToIt) {
  // A shrunk frame has blends of its colours: more than 256 of them.
  Framebuffer fb = Fixture(false);
  const RgbImage shrunk = Resample(FramebufferImage(fb), 600, 450);
  // Without this check the image could take the exact palette path and the quantiser would go
  // untested.
  ASSERT_FALSE(PaletteOf(shrunk).fits);
  SixelOutput out;
  const DecodedImage img = DecodeSixel(out.ShowImage(shrunk, 80, 25));
  ASSERT_EQ(img.width, 600);
  ASSERT_EQ(img.height, 450);
  long error = 0;
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    error += std::abs(img.pixels[i].r - shrunk.rgb[3 * i]) +
             std::abs(img.pixels[i].g - shrunk.rgb[3 * i + 1]) +
             std::abs(img.pixels[i].b - shrunk.rgb[3 * i + 2]);
  }
  // The sum covers three components, so a mean below 12 is about 4 for each.
  EXPECT_LT(error / static_cast<long>(img.pixels.size()), 12)
      << "mean error per pixel over the three components";
}

}  // namespace
}  // namespace kompendium
