/*
 * Packs a picture as a base64 PNG into one escape sequence, sized in text cells; its size field
 * counts the PNG bytes before base64.
 */
#include "platform/iterm2_output.h"

#include "platform/base64.h"
#include "platform/png_encode.h"

namespace kompendium {

std::string Iterm2Output::ShowImage(const RgbImage& image, int cols, int rows) {
  const std::string png = EncodePng(image);
  if (png.empty()) return {};
  return "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) +
         ";width=" + std::to_string(cols) + ";height=" + std::to_string(rows) +
         ";preserveAspectRatio=0;doNotMoveCursor=1:" + Base64(png) + "\a";
}

}  // namespace kompendium
