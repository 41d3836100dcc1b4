// Pixel output inside a terminal multiplexer: the image sequences of another
// output wrapped so that the multiplexer hands them on to the terminal it
// runs in instead of taking them itself. tmux passes "ESC P tmux; ... ST"
// with every ESC inside doubled (its allow-passthrough option must be on);
// screen passes the text of "ESC P ... ST" strings, which it keeps short, so
// the sequence goes in pieces, cut so that none holds an ESC but at its end.
#ifndef KOMPENDIUM_PLATFORM_PASSTHROUGH_OUTPUT_H_
#define KOMPENDIUM_PLATFORM_PASSTHROUGH_OUTPUT_H_

#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics_probe.h"
#include "platform/pixel_output.h"

namespace kompendium {

// The bytes wrapped for the multiplexer (unchanged for kNone).
std::string WrapForMultiplexer(Multiplexer multiplexer, std::string_view bytes);

class PassthroughOutput : public PixelOutput {
 public:
  PassthroughOutput(Multiplexer multiplexer, std::unique_ptr<PixelOutput> inner)
      : multiplexer_(multiplexer), inner_(std::move(inner)) {}

  std::string ShowImage(const RgbImage& image, int cols, int rows) override {
    return WrapForMultiplexer(multiplexer_,
                              inner_->ShowImage(image, cols, rows));
  }
  int ImageHeightPx(int rows, int cell_height_px) const override {
    return inner_->ImageHeightPx(rows, cell_height_px);
  }
  std::string RemoveImages() override {
    return WrapForMultiplexer(multiplexer_, inner_->RemoveImages());
  }

 private:
  Multiplexer multiplexer_;
  std::unique_ptr<PixelOutput> inner_;
};

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_PASSTHROUGH_OUTPUT_H_
