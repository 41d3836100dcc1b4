// Base64 (RFC 4648, with padding) for the image protocols that carry PNG
// data inside terminal escape sequences.
#ifndef KOMPENDIUM_PLATFORM_BASE64_H_
#define KOMPENDIUM_PLATFORM_BASE64_H_

#include <string>
#include <string_view>

namespace kompendium {

std::string Base64(std::string_view bytes);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_BASE64_H_
