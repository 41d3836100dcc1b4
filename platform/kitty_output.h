// Pixel output through the terminal graphics protocol that sends PNG data in
// APC sequences ("ESC _ G ... ESC \"), base64-encoded and split into chunks
// of at most 4096 bytes.
#ifndef KOMPENDIUM_PLATFORM_KITTY_OUTPUT_H_
#define KOMPENDIUM_PLATFORM_KITTY_OUTPUT_H_

#include "platform/pixel_output.h"

namespace kompendium {

class KittyOutput : public PixelOutput {
 public:
  // One image, always under the same id, so a new one replaces the last,
  // placed over the cells (the terminal scales it to them); the cursor does
  // not move and the terminal sends no replies.
  std::string ShowImage(const RgbImage& image, int cols, int rows) override;
  // Deletes every image and its data.
  std::string RemoveImages() override;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_KITTY_OUTPUT_H_
