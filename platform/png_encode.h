// The framebuffer as a PNG file: an indexed-colour image whose 16 palette
// entries are the framebuffer's palette scaled to 8-bit components.
#ifndef KOMPENDIUM_PLATFORM_PNG_ENCODE_H_
#define KOMPENDIUM_PLATFORM_PNG_ENCODE_H_

#include <string>

#include "platform/framebuffer.h"

namespace kompendium {

// The PNG file's bytes; empty if the encoder fails.
std::string EncodePng(const Framebuffer& fb);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_PNG_ENCODE_H_
