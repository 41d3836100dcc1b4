// The item syntax shared by the three data files (the configuration, the
// substance list and the reaction base), read from a file's text held in
// memory (decoded, data_files.h; the syntax's characters are all ASCII).
//
// - Items are separated by commas and by line ends; where lines break does
//   not matter. A line end is CR LF, a lone CR or a lone LF (files edited on
//   this platform end their lines with LF alone).
// - Blanks and tabs in front of an item are skipped.
// - An item that begins with a double quote runs to the next double quote
//   (commas and line ends included; to the end of the data when there is
//   none); the quotes are not part of it; blanks behind the closing quote are
//   skipped, and a comma or line end there ends the item. Any other text
//   behind the closing quote begins the next item.
// - Any other item runs to the next comma or line end, without its trailing
//   blanks. An empty line is one empty item.
// - A numeric item ends at a blank, a comma or a line end; blanks behind it
//   and one comma or line end are consumed with it.
// - A byte 26 (the end-of-file mark of older text files) ends the data, so
//   what an editor left after it is never read as records.
#ifndef KOMPENDIUM_KB_ITEM_READER_H_
#define KOMPENDIUM_KB_ITEM_READER_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text_encoding.h"

namespace kompendium {

class ItemReader {
 public:
  // `data` must outlive the reader. With an encoding, every item read is
  // decoded from it (DecodeText: the program's UTF-8); without one, items
  // are the bytes as they stand. Positions are offsets into `data` either
  // way.
  explicit ItemReader(std::string_view data,
                      std::optional<TextEncoding> encoding = std::nullopt);
  // The same for a text known to hold no end-of-file mark (one cut at it
  // already, DataFileText::ItemText), which is then not searched for one.
  static ItemReader OfText(std::string_view text,
                           std::optional<TextEncoding> encoding);

  // The end-of-file test: true when no byte is left to read.
  bool AtEnd() const { return pos_ >= data_.size(); }
  // The offset of the next byte to read.
  size_t position() const { return pos_; }
  // The size of the data read (up to an end-of-file mark).
  size_t size() const { return data_.size(); }
  // The data read (up to an end-of-file mark).
  std::string_view data() const { return data_; }
  // Reads on from offset `pos` (at most the size), as if everything before
  // it had been read.
  void Seek(size_t pos) { pos_ = pos < data_.size() ? pos : data_.size(); }

  // Reads the next item as text into `item`. False, with `item` unchanged,
  // when the data was already at its end (input past the end of the file).
  bool ReadText(std::string& item);
  // The same item as its bytes in the data, not decoded (a view into the
  // data, so reading it copies nothing). Decoded(raw) gives what ReadText
  // would have given.
  bool ReadRaw(std::string_view& raw);
  // Whether a raw item reads differently once decoded (only bytes above
  // 127 in a decoding reader do).
  bool NeedsDecoding(std::string_view raw) const {
    return encoding_.has_value() && !IsAsciiText(raw);
  }
  std::string Decoded(std::string_view raw) const;
  // A raw item as text that stays valid: the raw bytes themselves when
  // decoding leaves them as they are (ASCII, or UTF-8 already composed),
  // else the decoded text kept in `store` (a deque, so views of it stay
  // valid).
  std::string_view Kept(std::string_view raw,
                        std::deque<std::string>& store) const;

  enum class NumberStatus {
    kOk,
    kNotInteger,  // not a decimal integer (`raw` holds the text read)
    kTooLarge,    // a decimal integer outside 32 bits
    kPastEnd,     // the data was already at its end
  };
  // Reads the next item as a 32-bit signed decimal integer with an optional
  // sign. `raw` receives the item's text for messages; `value` is set only
  // for kOk.
  NumberStatus ReadNumber(int32_t& value, std::string& raw);

 private:
  void SkipBlanks();
  // Consumes one line end at the current position, if there is one.
  bool SkipLineEnd();
  bool AtLineEnd() const;

  // The item `raw` as the caller receives it.
  void Take(std::string& item, std::string_view raw) const;

  std::string_view data_;
  std::optional<TextEncoding> encoding_;
  size_t pos_ = 0;
};

// The separator the program itself writes: the full block, code 219 of the
// code pages, U+2588.
inline constexpr std::string_view kRecordSeparator = "\u2588";

// True for a valid record separator of the reaction base (decoded text):
// the empty item, the full block, or the three characters that the full
// block's UTF-8 bytes give when the file is read as code page 437 (an
// editor that writes UTF-8 puts them into an old file).
bool IsRecordSeparator(std::string_view item);

}  // namespace kompendium

#endif  // KOMPENDIUM_KB_ITEM_READER_H_
