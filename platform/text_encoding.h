// The encodings of the data files and the decoding of a file's bytes into
// the program's text (UTF-8, composed), with the encoding back for appending.
//
// Without a named encoding a file is read as UTF-8 when it begins with a
// byte order mark, when it is valid UTF-8 holding bytes of 128 or more, or
// when it holds more valid UTF-8 sequences of two bytes or more than bytes
// that are not UTF-8 (a UTF-8 file with a fault, whose fault is then
// reported); otherwise as code page 437. A byte order mark at the start is
// dropped. Refused in every encoding: a NUL byte; in UTF-8 also invalid
// bytes, a character cut off, over-long forms, UTF-16 surrogates and a byte
// order mark after the start.
#ifndef KOMPENDIUM_PLATFORM_TEXT_ENCODING_H_
#define KOMPENDIUM_PLATFORM_TEXT_ENCODING_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kompendium {

enum class TextEncoding { kCp437, kCp852, kMazovia, kUtf8 };

// "cp437", "cp852", "mazovia", "utf-8": the names of the option --encoding.
std::string_view EncodingName(TextEncoding encoding);
std::optional<TextEncoding> EncodingFromName(std::string_view name);

// Where and why a file's bytes are not text of its encoding.
struct DecodeFault {
  size_t line = 1;     // counted from 1; CR LF, CR and LF end lines
  size_t offset = 0;   // bytes from the start of the file
  std::string reason;  // the program's words
};

// What the bytes of a file are: their encoding, where the text begins
// (after a byte order mark), and the first fault if they are refused.
struct TextCheck {
  TextEncoding encoding = TextEncoding::kCp437;
  size_t start = 0;
  std::optional<DecodeFault> fault;
  // No byte of the file is above 127 (IsAsciiText).
  bool ascii = false;
};

// Runs work(i) for every i in 0..parts-1, in any order or at once, and
// returns when all have ended.
using PartRunner =
    std::function<void(size_t parts, const std::function<void(size_t)>& work)>;

// Finds the encoding of a whole file (in `named` when given, else the one the
// bytes show, see above) and checks every byte against it. With a runner the
// bytes are scanned in `parts` parts through it (the verdict is the same).
TextCheck CheckFileText(std::string_view bytes,
                        std::optional<TextEncoding> named, size_t parts = 1,
                        const PartRunner& run = {});

// The program's text (UTF-8, composed) of bytes in `encoding`; the bytes
// need not be a whole file (an item), and since the item syntax is ASCII in
// every encoding an item's bytes are the bytes of its characters. Bytes
// that are not UTF-8 (never in a checked file) become U+FFFD.
std::string DecodeText(std::string_view bytes, TextEncoding encoding);
// True when every byte is below 128: ASCII, the same text in every encoding.
bool IsAsciiText(std::string_view bytes);

struct DecodedText {
  TextEncoding encoding = TextEncoding::kCp437;
  std::string text;                  // UTF-8, composed; empty on a fault
  std::optional<DecodeFault> fault;  // set when the bytes were refused
};

// CheckFileText and DecodeText of the whole file together.
DecodedText DecodeFileText(std::string_view bytes,
                           std::optional<TextEncoding> named);

// Whether `ch` can be written in `encoding`.
bool Encodable(char32_t ch, TextEncoding encoding);
// The bytes of `text` in `encoding`; characters without a code there become
// "?" (callers pass text made with StorableText).
std::string EncodeText(std::string_view text, TextEncoding encoding);

// The text as it can be stored in `encoding`: unchanged where every
// character has a code; otherwise every word that holds a character without
// a code is written in plain Latin letters throughout (LatinForm: zolc for
// the word typed with z dot, o acute, l stroke and c acute, gamma for the
// Greek letter), so a word never mixes kept and replaced letters. A
// character without any Latin form becomes "?".
std::string StorableText(std::string_view text, TextEncoding encoding);

// Upper-casing of names for the listings: in code page 437 only a to z, as
// the program always did; in the other encodings every letter whose capital
// the encoding can hold.
std::string UpperForListing(std::string_view text, TextEncoding encoding);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_TEXT_ENCODING_H_
