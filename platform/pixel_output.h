// Pixel output of a terminal that can show images: turns the image of a
// graphics screen into the bytes that show it with its top-left corner at
// the cursor over a given number of text cells, and gives the bytes that
// take the image away again.
#ifndef KOMPENDIUM_PLATFORM_PIXEL_OUTPUT_H_
#define KOMPENDIUM_PLATFORM_PIXEL_OUTPUT_H_

#include <string>

#include "platform/picture_fit.h"

namespace kompendium {

class PixelOutput {
 public:
  virtual ~PixelOutput() = default;
  // Bytes that draw `image` at the cursor over `cols` x `rows` cells; the
  // image is made to the cells' size in pixels as far as it is known.
  virtual std::string ShowImage(const RgbImage& image, int cols, int rows) = 0;
  // The pixel rows an image at the top of `rows` text rows of
  // `cell_height_px` may have: all of them, unless showing them would
  // scroll the screen.
  virtual int ImageHeightPx(int rows, int cell_height_px) const {
    return rows * cell_height_px;
  }
  // Bytes that remove the images shown; empty where a repaint of the text
  // covers them.
  virtual std::string RemoveImages() = 0;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_PIXEL_OUTPUT_H_
