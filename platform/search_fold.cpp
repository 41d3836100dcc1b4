#include "platform/search_fold.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

#include "platform/cp437.h"

namespace kompendium {

namespace {

// Letters with a stroke are letters of their own to Unicode (no
// decomposition), but a reader takes them for the base letter.
utf8proc_int32_t StrokeToBase(utf8proc_int32_t cp, void*) {
  switch (cp) {
    case 0x0141:  // Ł
    case 0x0142:  // ł
      return 'l';
    case 0x0110:  // Đ
    case 0x0111:  // đ
      return 'd';
    case 0x00D8:  // Ø
    case 0x00F8:  // ø
      return 'o';
    case 0x0126:  // Ħ
    case 0x0127:  // ħ
      return 'h';
    default:
      return cp;
  }
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string SearchFold(std::string_view text) {
  if (IsAscii(text)) {
    std::string out(text);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }
  const std::string utf8 = DataTextToUtf8(text);
  utf8proc_uint8_t* folded = nullptr;
  const utf8proc_ssize_t length = utf8proc_map_custom(
      reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
      static_cast<utf8proc_ssize_t>(utf8.size()), &folded,
      static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_STRIPMARK |
                                     UTF8PROC_CASEFOLD),
      StrokeToBase, nullptr);
  std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(folded,
                                                                &std::free);
  // The text was checked above, so mapping cannot fail; stay safe anyway.
  if (length < 0) return utf8;
  return std::string(reinterpret_cast<const char*>(folded),
                     static_cast<size_t>(length));
}

}  // namespace kompendium
