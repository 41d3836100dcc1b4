/*
 * Builds the escape strings that show or delete images and returns them as text; writing them to
 * the terminal is left to the caller.
 */
#include "platform/kitty_output.h"

#include <algorithm>

#include "platform/base64.h"
#include "platform/png_encode.h"

namespace kompendium {

namespace {
constexpr size_t kChunkBytes = 4096;
}

std::string KittyOutput::ShowImage(const RgbImage& image, int cols, int rows) {
  const std::string data = Base64(EncodePng(image));
  if (data.empty()) return {};
  std::string out;
  out.reserve(data.size() + data.size() / kChunkBytes * 16 + 64);
  for (size_t at = 0; at < data.size(); at += kChunkBytes) {
    const size_t n = std::min(kChunkBytes, data.size() - at);
    // False when a chunk reaches the end exactly: 8192 bytes give m=1, then m=0, without an empty
    // third chunk.
    const bool more = at + n < data.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=100,i=1,c=" + std::to_string(cols) +
             ",r=" + std::to_string(rows) + ",C=1,q=2,";
    }
    out += more ? "m=1;" : "m=0;";
    out.append(data, at, n);
    out += "\x1b\\";
  }
  return out;
}

std::string KittyOutput::RemoveImages() { return "\x1b_Ga=d,d=A,q=2\x1b\\"; }

}  // namespace kompendium
