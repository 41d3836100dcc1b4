#include "platform/text_fold.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

#include "platform/cp437.h"

namespace kompendium {

namespace {

bool IsValidUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const Utf8Step step = DecodeUtf8(bytes);
    if (step.status != Utf8Step::Status::kComplete) return false;
    bytes.remove_prefix(step.length);
  }
  return true;
}

// Letters whose stroke is part of the letter, so that decomposition leaves
// them as they are; folded to their base letter like the marked letters.
utf8proc_int32_t BaseOfStroked(utf8proc_int32_t cp, void* /*data*/) {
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

}  // namespace

std::string DataTextToUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return Cp437ToUtf8(bytes);
}

std::string FoldForFind(std::string_view text) {
  const std::string utf8 = DataTextToUtf8(text);
  utf8proc_uint8_t* folded = nullptr;
  const utf8proc_ssize_t length = utf8proc_map_custom(
      reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
      static_cast<utf8proc_ssize_t>(utf8.size()), &folded,
      static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_CASEFOLD |
                                     UTF8PROC_STRIPMARK),
      BaseOfStroked, nullptr);
  // The text is valid UTF-8, so the mapping fails only without memory.
  if (length < 0) return utf8;
  std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(folded,
                                                                &std::free);
  return std::string(reinterpret_cast<const char*>(folded),
                     static_cast<size_t>(length));
}

bool FoldedContains(std::string_view text, std::string_view folded_needle) {
  return FoldForFind(text).find(folded_needle) != std::string::npos;
}

}  // namespace kompendium
