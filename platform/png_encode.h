// An image as a PNG file: indexed colour where the image has at most 256
// colours, else 8-bit red, green and blue.
#ifndef KOMPENDIUM_PLATFORM_PNG_ENCODE_H_
#define KOMPENDIUM_PLATFORM_PNG_ENCODE_H_

#include <string>

#include "platform/picture_fit.h"

namespace kompendium {

// The PNG file's bytes; empty if the encoder fails.
std::string EncodePng(const RgbImage& image);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_PNG_ENCODE_H_
