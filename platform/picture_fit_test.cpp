#include "platform/picture_fit.h"

#include <gtest/gtest.h>

namespace kompendium {
namespace {

TEST(PictureFitTest, FrameFillsTheAreaAsFarAsTheAspectAllows) {
  struct Case {
    int area_w, area_h, w, h;
  };
  for (const Case& c : std::vector<Case>{
           {640, 450, 600, 450},      // 8x18 cells: shrunk to the height
           {640, 400, 533, 399},      // the default 8x16 cell
           {640, 480, 640, 480},      // exactly the frame
           {800, 600, 800, 600},      // 10x24 cells
           {1280, 800, 1066, 799},    // 16x32 cells
           {1280, 960, 1280, 960},    // twice the frame
           {1920, 1080, 1440, 1080},  // 24x43 cells
           {600, 1000, 600, 450},     // narrow: the width decides
           {0, 400, 0, 0},
       }) {
    const FrameFit fit = FitFrame(c.area_w, c.area_h);
    EXPECT_EQ(fit.width_px, c.w) << c.area_w << "x" << c.area_h;
    EXPECT_EQ(fit.height_px, c.h) << c.area_w << "x" << c.area_h;
  }
}

TEST(PictureFitTest, CellSizeFromTheWindowElseTheReportElseTheDefault) {
  EXPECT_EQ(CellSizeFor(80, 25, 640, 450, {10, 20}), (CellPixels{8, 18}));
  EXPECT_EQ(CellSizeFor(100, 30, 0, 0, {10, 20}), (CellPixels{10, 20}));
  EXPECT_EQ(CellSizeFor(80, 25, 0, 0, {0, 0}), (CellPixels{8, 16}));
}

RgbImage Pattern(int w, int h) {
  RgbImage img;
  img.Fill(w, h, 0, 0, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgb[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<uint8_t>((x + y) % 2 ? 255 : 0);
      p[1] = static_cast<uint8_t>(x * 40);
      p[2] = static_cast<uint8_t>(y * 40);
    }
  }
  return img;
}

TEST(PictureFitTest, GrowingByAWholeFactorRepeatsEachPixel) {
  const RgbImage src = Pattern(5, 4);
  const RgbImage big = Resample(src, 15, 12);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 15; ++x) {
      for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(big.rgb[(static_cast<size_t>(y) * 15 + x) * 3 + c],
                  src.rgb[(static_cast<size_t>(y / 3) * 5 + x / 3) * 3 + c])
            << x << "," << y;
      }
    }
  }
}

TEST(PictureFitTest, ShrinkingAveragesTheCoveredPixels) {
  // A checkerboard halved is an even grey; shrunk by 4 to 3 the first pixel
  // is the first source pixel and a third of the second.
  const RgbImage half = Resample(Pattern(8, 8), 4, 4);
  for (size_t i = 0; i < half.rgb.size(); i += 3) {
    EXPECT_EQ(half.rgb[i], 128) << i / 3;
  }
  RgbImage row;
  row.Fill(4, 1, 0, 0, 0);
  row.rgb[3] = 240;  // the second pixel's red
  const RgbImage three = Resample(row, 3, 1);
  EXPECT_EQ(three.rgb[0], 60);   // (0 * 3 + 240 * 1) / 4
  EXPECT_EQ(three.rgb[3], 120);  // (240 * 2 + 0 * 2) / 4
  EXPECT_EQ(three.rgb[6], 0);
}

TEST(PictureFitTest, AreaImageIsBlackAroundTheFrame) {
  Framebuffer fb(640, 480);
  fb.Clear(15);  // white
  const RgbImage area = AreaImage(fb, 640, 450);
  ASSERT_EQ(area.width, 640);
  ASSERT_EQ(area.height, 450);
  auto at = [&](int x, int y) {
    return area.rgb[(static_cast<size_t>(y) * 640 + x) * 3];
  };
  EXPECT_EQ(at(0, 0), 255);
  EXPECT_EQ(at(599, 449), 255);
  EXPECT_EQ(at(600, 0), 0) << "the margin is black, not the terminal's own";
  EXPECT_EQ(at(639, 449), 0);
}

}  // namespace
}  // namespace kompendium
