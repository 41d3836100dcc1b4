// Pixel output as a sixel image (DCS q ... ST), encoded by libsixel: with the
// image's own colours where it has at most 256, else with 256 chosen by
// libsixel. The image is shown at its size in pixels, so it is made to the
// cells' size beforehand.
#ifndef KOMPENDIUM_PLATFORM_SIXEL_OUTPUT_H_
#define KOMPENDIUM_PLATFORM_SIXEL_OUTPUT_H_

#include "platform/pixel_output.h"

namespace kompendium {

class SixelOutput : public PixelOutput {
 public:
  std::string ShowImage(const RgbImage& image, int cols, int rows) override;
  // After a sixel image the cursor goes to the text row below its last band
  // of six pixel rows, and the screen scrolls when that row is below the
  // last: so the image keeps to whole bands within the first rows - 1 rows.
  int ImageHeightPx(int rows, int cell_height_px) const override {
    return (rows - 1) * cell_height_px / 6 * 6;
  }
  // A sixel image becomes part of the text cells it covers; repainting the
  // text covers it.
  std::string RemoveImages() override { return {}; }
};

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_SIXEL_OUTPUT_H_
