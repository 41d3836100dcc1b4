#include "kb/item_reader.h"

#include <charconv>

namespace kompendium {

namespace {
constexpr char kEndOfFileMark = '\x1A';

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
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

bool ItemReader::ReadText(std::string& item) {
  if (AtEnd()) return false;
  SkipBlanks();
  if (pos_ < data_.size() && data_[pos_] == '"') {
    size_t start = pos_ + 1;
    size_t close = data_.find('"', start);
    if (close == std::string_view::npos) close = data_.size();
    Take(item, data_.substr(start, close - start));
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
  while (pos_ < data_.size() && data_[pos_] != ',' && !AtLineEnd()) ++pos_;
  size_t end = pos_;
  while (end > start && data_[end - 1] == ' ') --end;
  Take(item, data_.substr(start, end - start));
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
