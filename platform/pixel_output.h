// Pixel output of a terminal that can show images: turns the framebuffer of a
// graphics mode into the bytes that show it as one image with its top-left
// corner at the cursor, and gives the bytes that take the image away again.
#ifndef KOMPENDIUM_PLATFORM_PIXEL_OUTPUT_H_
#define KOMPENDIUM_PLATFORM_PIXEL_OUTPUT_H_

#include <string>

#include "platform/framebuffer.h"

namespace kompendium {

class PixelOutput {
 public:
  virtual ~PixelOutput() = default;
  // Bytes that draw `fb` (through its palette) as one image at the cursor.
  virtual std::string ShowImage(const Framebuffer& fb) = 0;
  // Bytes that remove the images shown; empty where a repaint of the text
  // covers them.
  virtual std::string RemoveImages() = 0;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_PIXEL_OUTPUT_H_
