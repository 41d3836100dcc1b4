#include "kb/item_reader.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <utility>

namespace kompendium {

namespace {
constexpr char kEndOfFileMark = '\x1A';

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The offset of the first comma, CR or LF at or after `pos`, or the size of
// `data`. Eight bytes at a time: an unquoted description is long, and this
// scan is most of the reading of a large base.
size_t ItemEnd(std::string_view data, size_t pos) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighs = 0x8080808080808080ULL;
  // High bit set in each byte of `word` that is zero (the lowest flagged
  // byte is always a true zero, which is all this needs).
  auto zeros = [](uint64_t word) { return (word - kOnes) & ~word & kHighs; };
  while (pos + 8 <= data.size()) {
    uint64_t word = 0;
    std::memcpy(&word, data.data() + pos, 8);
    const uint64_t hits = zeros(word ^ (kOnes * ',')) |
                          zeros(word ^ (kOnes * '\r')) |
                          zeros(word ^ (kOnes * '\n'));
    if (hits != 0) {
      if constexpr (std::endian::native == std::endian::little) {
        return pos + static_cast<size_t>(std::countr_zero(hits)) / 8;
      }
      break;
    }
    pos += 8;
  }
  while (pos < data.size() && data[pos] != ',' && data[pos] != '\r' &&
         data[pos] != '\n') {
    ++pos;
  }
  return pos;
}
}  // namespace

void ItemReader::Take(std::string& item, std::string_view raw) const {
  // ASCII is the same in every encoding; assigning keeps the item's
  // buffer, so a long run of records allocates nothing for it.
  if (encoding_ && !IsAsciiText(raw)) {
    item = DecodeText(raw, *encoding_);
  } else {
    item.assign(raw);
  }
}

ItemReader::ItemReader(std::string_view data,
                       std::optional<TextEncoding> encoding)
    : data_(data), encoding_(encoding) {
  size_t mark = data_.find(kEndOfFileMark);
  if (mark != std::string_view::npos) data_ = data_.substr(0, mark);
}

ItemReader ItemReader::OfText(std::string_view text,
                              std::optional<TextEncoding> encoding) {
  ItemReader reader({}, encoding);
  reader.data_ = text;
  return reader;
}

void ItemReader::SkipBlanks() {
  while (pos_ < data_.size() && IsBlank(data_[pos_])) ++pos_;
}

bool ItemReader::AtLineEnd() const {
  return pos_ < data_.size() && (data_[pos_] == '\r' || data_[pos_] == '\n');
}

bool ItemReader::SkipLineEnd() {
  if (!AtLineEnd()) return false;
  if (data_[pos_] == '\r' && pos_ + 1 < data_.size() &&
      data_[pos_ + 1] == '\n') {
    pos_ += 2;
  } else {
    ++pos_;
  }
  return true;
}

std::string ItemReader::Decoded(std::string_view raw) const {
  std::string item;
  Take(item, raw);
  return item;
}

std::string_view ItemReader::Kept(std::string_view raw,
                                  std::deque<std::string>& store) const {
  if (!NeedsDecoding(raw)) return raw;
  std::string decoded = Decoded(raw);
  if (decoded == raw) return raw;
  store.push_back(std::move(decoded));
  return store.back();
}

bool ItemReader::ReadText(std::string& item) {
  std::string_view raw;
  if (!ReadRaw(raw)) return false;
  Take(item, raw);
  return true;
}

bool ItemReader::ReadRaw(std::string_view& raw) {
  if (AtEnd()) return false;
  SkipBlanks();
  if (pos_ < data_.size() && data_[pos_] == '"') {
    size_t start = pos_ + 1;
    size_t close = data_.find('"', start);
    if (close == std::string_view::npos) close = data_.size();
    raw = data_.substr(start, close - start);
    pos_ = close < data_.size() ? close + 1 : close;
    SkipBlanks();
    if (pos_ < data_.size() && data_[pos_] == ',') {
      ++pos_;
    } else {
      SkipLineEnd();
    }
    return true;
  }
  size_t start = pos_;
  pos_ = ItemEnd(data_, pos_);
  size_t end = pos_;
  while (end > start && data_[end - 1] == ' ') --end;
  raw = data_.substr(start, end - start);
  if (pos_ < data_.size() && data_[pos_] == ',') {
    ++pos_;
  } else {
    SkipLineEnd();
  }
  return true;
}

ItemReader::NumberStatus ItemReader::ReadNumber(int32_t& value,
                                                std::string& raw) {
  if (AtEnd()) return NumberStatus::kPastEnd;
  SkipBlanks();
  size_t start = pos_;
  while (pos_ < data_.size() && data_[pos_] != ',' && !IsBlank(data_[pos_]) &&
         !AtLineEnd()) {
    ++pos_;
  }
  Take(raw, data_.substr(start, pos_ - start));
  SkipBlanks();
  if (pos_ < data_.size() && data_[pos_] == ',') {
    ++pos_;
  } else {
    SkipLineEnd();
  }

  std::string_view digits = raw;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return NumberStatus::kNotInteger;
  for (char c : digits) {
    if (c < '0' || c > '9') return NumberStatus::kNotInteger;
  }
  // Leading zeros may make the text long; the magnitude decides.
  size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) {
    value = 0;
    return NumberStatus::kOk;
  }
  digits.remove_prefix(first);
  if (digits.size() > 10) return NumberStatus::kTooLarge;
  int64_t magnitude = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  int64_t signed_value = negative ? -magnitude : magnitude;
  if (signed_value < INT32_MIN || signed_value > INT32_MAX) {
    return NumberStatus::kTooLarge;
  }
  value = static_cast<int32_t>(signed_value);
  return NumberStatus::kOk;
}

bool IsRecordSeparator(std::string_view item) {
  // U+0393 U+00FB U+00EA: code page 437's reading of E2 96 88.
  return item.empty() || item == kRecordSeparator ||
         item == "\u0393\u00FB\u00EA";
}

}  // namespace kompendium
