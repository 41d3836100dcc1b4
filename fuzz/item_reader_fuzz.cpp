// Decodes arbitrary bytes as a data file is decoded, in the encoding that
// bits 5 to 7 of the first byte pick (found from the bytes, or one of the
// four named), and reads the text (or, when the bytes were refused, the raw
// bytes) as items, as text and as numbers in an order chosen by the first
// byte. Checks what every reader of the data files relies on: decoded text is
// valid composed UTF-8 and a code page's text encodes back to the very
// bytes; a refusal names a place inside the bytes; each read consumes
// something, the end is reported only at the end, and a number is accepted
// exactly when its text is a 16-bit decimal integer.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "kb/item_reader.h"
#include "platform/cp437.h"
#include "platform/text_encoding.h"
#include "platform/unicode_text.h"

namespace {

using kompendium::ItemReader;

bool IsDecimalText(const std::string& raw) {
  size_t i = raw.empty() || (raw[0] != '+' && raw[0] != '-') ? 0 : 1;
  if (i == raw.size()) return false;
  for (; i < raw.size(); ++i) {
    if (raw[i] < '0' || raw[i] > '9') return false;
  }
  return true;
}

void CheckNumber(ItemReader::NumberStatus status, int32_t value,
                 const std::string& raw) {
  FUZZ_CHECK(raw.find_first_of(", \t\r\n") == std::string::npos);
  const bool decimal = IsDecimalText(raw);
  // strtoll saturates, so any overlong digit run is outside 32 bits too.
  const long long exact = decimal ? std::strtoll(raw.c_str(), nullptr, 10) : 0;
  const bool fits = exact >= INT32_MIN && exact <= INT32_MAX;
  switch (status) {
    case ItemReader::NumberStatus::kOk:
      FUZZ_CHECK(decimal && fits && value == exact);
      break;
    case ItemReader::NumberStatus::kNotInteger:
      FUZZ_CHECK(!decimal);
      break;
    case ItemReader::NumberStatus::kTooLarge:
      FUZZ_CHECK(decimal && !fits);
      break;
    case ItemReader::NumberStatus::kPastEnd:
      FUZZ_CHECK(false);  // only at the end, handled by the caller
  }
}

// Decodes `raw` and checks the result; the text to read items from.
std::string Decoded(std::string_view raw, uint8_t pick) {
  using kompendium::TextEncoding;
  constexpr std::optional<TextEncoding> kEncodings[] = {
      std::nullopt,           TextEncoding::kCp437, TextEncoding::kCp852,
      TextEncoding::kMazovia, TextEncoding::kUtf8,  std::nullopt,
      TextEncoding::kUtf8,    std::nullopt};
  const std::optional<TextEncoding> named = kEncodings[pick >> 5];
  const kompendium::DecodedText d = kompendium::DecodeFileText(raw, named);
  if (named) FUZZ_CHECK(d.encoding == *named);
  if (d.fault) {
    FUZZ_CHECK(d.fault->offset < raw.size());
    FUZZ_CHECK(d.fault->line >= 1 && d.fault->line <= d.fault->offset + 1);
    FUZZ_CHECK(!d.fault->reason.empty() && d.text.empty());
    return std::string(raw);
  }
  // The decoded text is valid UTF-8 without NUL (a U+FFFD that the file
  // itself holds is a character like any other).
  FUZZ_CHECK(kompendium::IsValidUtf8(d.text));
  FUZZ_CHECK(d.text.find('\0') == std::string::npos);
  FUZZ_CHECK(kompendium::ComposeText(d.text) == d.text);
  if (d.encoding != TextEncoding::kUtf8) {
    FUZZ_CHECK(kompendium::EncodeText(d.text, d.encoding) == raw);
  }
  return d.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t order = data[0];
  const std::string text = Decoded(
      std::string_view(reinterpret_cast<const char*>(data + 1), size - 1),
      order);
  const std::string_view bytes = text;
  ItemReader items(bytes);
  std::string item = "unchanged";
  size_t reads = 0;
  for (;;) {
    const bool at_end = items.AtEnd();
    // Bit k of the first byte picks text (0) or number (1) for read k mod 8.
    const bool as_number = (order >> (reads % 8)) & 1;
    ++reads;
    // Every read takes at least one byte, so the reads are bounded.
    FUZZ_CHECK(reads <= bytes.size() + 1);
    if (as_number) {
      int32_t value = 0;
      std::string raw;
      const ItemReader::NumberStatus status = items.ReadNumber(value, raw);
      FUZZ_CHECK((status == ItemReader::NumberStatus::kPastEnd) == at_end);
      if (at_end) break;
      CheckNumber(status, value, raw);
    } else {
      const std::string before = item;
      const bool read = items.ReadText(item);
      FUZZ_CHECK(read == !at_end);
      if (!read) {
        FUZZ_CHECK(item == before);
        break;
      }
      // The end-of-file mark ends the data; no item reaches behind it.
      FUZZ_CHECK(item.find('\x1A') == std::string::npos);
      kompendium::IsRecordSeparator(item);
    }
  }
  return 0;
}
