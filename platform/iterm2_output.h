// Pixel output through inline images sent in an OSC 1337 "File=" sequence
// carrying a base64-encoded PNG file.
#ifndef KOMPENDIUM_PLATFORM_ITERM2_OUTPUT_H_
#define KOMPENDIUM_PLATFORM_ITERM2_OUTPUT_H_

#include "platform/pixel_output.h"

namespace kompendium {

class Iterm2Output : public PixelOutput {
 public:
  // The image stretched over the cells (its aspect is theirs).
  std::string ShowImage(const RgbImage& image, int cols, int rows) override;
  // Inline images live in the text cells; repainting the text covers them.
  std::string RemoveImages() override { return {}; }
};

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_ITERM2_OUTPUT_H_
