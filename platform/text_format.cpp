/*
 * Turns numbers and text into console strings, by bytes for signs and ASCII capitals, by
 * characters for padding.
 */
#include "platform/text_format.h"

#include "platform/unicode_text.h"

namespace kompendium {

std::string NumberForm(long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  return (value < 0 ? "-" : " ") + digits + " ";
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string PadTo(std::string_view text, size_t width) {
  std::string out(FirstChars(text, width));
  // "żó" is 4 bytes but 2 characters, so a width of 4 still adds 2 blanks.
  const size_t count = CharCount(out);
  if (count < width) out.append(width - count, ' ');
  return out;
}

}  // namespace kompendium
