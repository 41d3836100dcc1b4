// Pixel output as a sixel image (DCS q ... ST), encoded by libsixel straight
// from the framebuffer's colour indices and its 16-entry palette.
#ifndef KOMPENDIUM_PLATFORM_SIXEL_OUTPUT_H_
#define KOMPENDIUM_PLATFORM_SIXEL_OUTPUT_H_

#include "platform/pixel_output.h"

namespace kompendium {

class SixelOutput : public PixelOutput {
 public:
  std::string ShowImage(const Framebuffer& fb) override;
  // A sixel image becomes part of the text cells it covers; repainting the
  // text covers it.
  std::string RemoveImages() override { return {}; }
};

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_SIXEL_OUTPUT_H_
