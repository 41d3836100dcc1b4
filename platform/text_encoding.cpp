#include "platform/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/code_pages.h"
#include "platform/unicode_text.h"

namespace kompendium {

namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

CodePage PageOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kCp852:
      return CodePage::kCp852;
    case TextEncoding::kMazovia:
      return CodePage::kMazovia;
    default:
      return CodePage::kCp437;
  }
}

// The position of the first byte of 128 or more at or after `pos`, or the
// size; ASCII is skipped eight bytes at a time, as most of a base is ASCII.
size_t NextHighByte(std::string_view bytes, size_t pos) {
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  while (pos + 8 <= bytes.size()) {
    uint64_t word = 0;
    std::memcpy(&word, bytes.data() + pos, 8);
    if (word & kHighBits) break;
    pos += 8;
  }
  while (pos < bytes.size() && static_cast<uint8_t>(bytes[pos]) < 0x80) ++pos;
  return pos;
}

// One UTF-8 character at `pos`: its length and code point, or why the bytes
// there are no character.
struct Utf8Char {
  size_t length = 0;
  char32_t code_point = 0;
  const char* fault = nullptr;
};

Utf8Char ReadUtf8Char(std::string_view bytes, size_t pos) {
  const auto lead = static_cast<uint8_t>(bytes[pos]);
  if (lead < 0x80) return {1, lead, nullptr};
  size_t length = 0;
  char32_t cp = 0;
  if (lead >= 0xC0 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF7) {
    length = 4;
    cp = lead & 0x07;
  } else if (lead < 0xC0) {
    return {1, 0, "bajt ciagu znaku UTF-8 bez jego poczatku"};
  } else {
    return {1, 0, "bajt, ktorego nie ma w UTF-8"};
  }
  for (size_t i = 1; i < length; ++i) {
    if (pos + i >= bytes.size()) {
      return {1, 0, "znak UTF-8 urwany na koncu pliku"};
    }
    const auto b = static_cast<uint8_t>(bytes[pos + i]);
    if ((b & 0xC0) != 0x80) return {1, 0, "znak UTF-8 urwany"};
    cp = (cp << 6) | (b & 0x3F);
  }
  static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[length]) {
    return {1, 0, "nadmiarowo dluga forma znaku UTF-8"};
  }
  if (cp >= 0xD800 && cp <= 0xDFFF) {
    return {1, 0, "polowa pary UTF-16 (surogat) zapisana w UTF-8"};
  }
  if (cp > 0x10FFFF) return {1, 0, "kod znaku ponad U+10FFFF"};
  return {length, cp, nullptr};
}

DecodeFault FaultAt(std::string_view bytes, size_t offset, std::string reason) {
  DecodeFault fault;
  fault.offset = offset;
  fault.reason = std::move(reason);
  for (size_t i = 0; i < offset; ++i) {
    if (bytes[i] == '\n' ||
        (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
      ++fault.line;
    }
  }
  return fault;
}

constexpr const char* kNulByte = "bajt zerowy (NUL)";

// What the bytes look like: UTF-8 characters of two bytes or more, and bytes
// that cannot be UTF-8.
struct Utf8Census {
  size_t multi_byte = 0;
  size_t invalid = 0;
};

// What a part of a file holds: its census, its first UTF-8 fault (a bad
// character or a byte order mark) and its first NUL.
struct PartScan {
  Utf8Census census;
  size_t fault = std::string_view::npos;
  const char* reason = nullptr;
  size_t nul = std::string_view::npos;
};

// The file's bytes in parts for a scan from high byte to high byte that
// begins at `begin`: each part begins at an ASCII byte, where the scan of
// the whole always stands (no UTF-8 character holds a byte below 128, and a
// byte that is none is passed alone), so the parts' scans together are the
// scan of the whole.
std::vector<size_t> ScanBounds(std::string_view bytes, size_t begin,
                               size_t parts) {
  std::vector<size_t> bounds{begin};
  const size_t size = bytes.size() > begin ? bytes.size() - begin : 0;
  for (size_t i = 1; i < parts; ++i) {
    size_t at = begin + size / parts * i;
    while (at < bytes.size() && static_cast<uint8_t>(bytes[at]) >= 0x80) ++at;
    bounds.push_back(std::max(at, bounds.back()));
  }
  bounds.push_back(std::max(bytes.size(), begin));
  return bounds;
}

// The first byte at or after `pos` that is above 127 or NUL; the size of
// `bytes` when there is none.
size_t NextHighOrNulByte(std::string_view bytes, size_t pos) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  while (pos + 8 <= bytes.size()) {
    uint64_t word = 0;
    std::memcpy(&word, bytes.data() + pos, 8);
    // A high bit, or a zero byte (which the subtraction borrows through).
    if (((word | ((word - kOnes) & ~word)) & kHighBits) != 0) break;
    pos += 8;
  }
  while (pos < bytes.size() && static_cast<uint8_t>(bytes[pos]) < 0x80 &&
         bytes[pos] != '\0') {
    ++pos;
  }
  return pos;
}

// Scans bytes[begin, end) (characters may run on past `end`): the first NUL
// and the high bytes are looked for in one pass, so that the bytes of a
// large file come from memory once.
PartScan ScanPart(std::string_view bytes, size_t begin, size_t end) {
  PartScan scan;
  const std::string_view part = bytes.substr(0, end);
  for (size_t pos = begin;;) {
    pos = scan.nul == std::string_view::npos ? NextHighOrNulByte(part, pos)
                                             : NextHighByte(part, pos);
    if (pos >= end) break;
    if (part[pos] == '\0') {
      scan.nul = pos++;
      continue;
    }
    const Utf8Char c = ReadUtf8Char(bytes, pos);
    if (c.fault) {
      ++scan.census.invalid;
      if (scan.reason == nullptr) {
        scan.fault = pos;
        scan.reason = c.fault;
      }
      ++pos;
    } else {
      ++scan.census.multi_byte;
      if (c.code_point == kByteOrderMark && scan.reason == nullptr) {
        scan.fault = pos;
        scan.reason = "znacznik BOM (U+FEFF) wewnatrz pliku";
      }
      pos += c.length;
    }
  }
  return scan;
}

// The scans of the parts of `bytes` from `begin`, at once where `run` is
// given.
std::vector<PartScan> ScanParts(std::string_view bytes, size_t begin,
                                size_t parts, const PartRunner& run) {
  if (!run) parts = 1;
  parts = std::max<size_t>(parts, 1);
  const std::vector<size_t> bounds = ScanBounds(bytes, begin, parts);
  std::vector<PartScan> scans(parts);
  auto work = [&](size_t i) {
    scans[i] = ScanPart(bytes, bounds[i], bounds[i + 1]);
  };
  if (parts == 1) {
    work(0);
  } else {
    run(parts, work);
  }
  return scans;
}

// The first NUL of the scanned parts.
size_t FirstNul(const std::vector<PartScan>& scans) {
  for (const PartScan& scan : scans) {
    if (scan.nul != std::string_view::npos) return scan.nul;
  }
  return std::string_view::npos;
}

// The verdict on a whole UTF-8 file from its parts' scans; the text begins
// after a byte order mark. The first fault in the file's order: a NUL
// before a bad character is the one reported.
TextCheck CheckUtf8File(std::string_view bytes,
                        const std::vector<PartScan>& scans, size_t start) {
  TextCheck out{TextEncoding::kUtf8, start, std::nullopt};
  const size_t nul = FirstNul(scans);
  for (const PartScan& scan : scans) {
    if (scan.reason == nullptr) continue;
    if (nul < scan.fault) break;
    out.fault = FaultAt(bytes, scan.fault, scan.reason);
    return out;
  }
  if (nul != std::string_view::npos) out.fault = FaultAt(bytes, nul, kNulByte);
  return out;
}

// Every byte of a code page is a character, except that NUL is refused.
TextCheck CheckCodePageFile(std::string_view bytes,
                            const std::vector<PartScan>& scans,
                            TextEncoding encoding) {
  TextCheck out{encoding, 0, std::nullopt};
  if (const size_t nul = FirstNul(scans); nul != std::string_view::npos) {
    out.fault = FaultAt(bytes, nul, kNulByte);
  }
  return out;
}

// The UTF-8 forms of codes 128 to 255 of a code page.
using HighForms = std::array<std::string, 128>;

const HighForms& HighFormsOf(TextEncoding encoding) {
  static const std::array<HighForms, 3> kForms = [] {
    std::array<HighForms, 3> all;
    for (int p = 0; p < 3; ++p) {
      for (int code = 128; code < 256; ++code) {
        AppendChar(all[p][code - 128],
                   CodePageToUnicode(static_cast<CodePage>(p),
                                     static_cast<uint8_t>(code)));
      }
    }
    return all;
  }();
  return kForms[static_cast<int>(PageOf(encoding))];
}

}  // namespace

std::string_view EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kCp437:
      return "cp437";
    case TextEncoding::kCp852:
      return "cp852";
    case TextEncoding::kMazovia:
      return "mazovia";
    case TextEncoding::kUtf8:
      return "utf-8";
  }
  return "cp437";
}

std::optional<TextEncoding> EncodingFromName(std::string_view name) {
  // Case and a missing hyphen do not matter, so the spellings iconv and
  // editors use ("UTF-8", "utf8", "CP852") name the same encodings.
  std::string folded;
  for (char c : name) {
    if (c == '-') continue;
    folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  for (TextEncoding e : {TextEncoding::kCp437, TextEncoding::kCp852,
                         TextEncoding::kMazovia, TextEncoding::kUtf8}) {
    std::string own;
    for (char c : EncodingName(e)) {
      if (c != '-') own += c;
    }
    if (folded == own) return e;
  }
  return std::nullopt;
}

TextCheck CheckFileText(std::string_view bytes,
                        std::optional<TextEncoding> named, size_t parts,
                        const PartRunner& run) {
  const bool bom = bytes.substr(0, 3) == kUtf8Bom;
  const bool code_page = named && *named != TextEncoding::kUtf8;
  // UTF-8 text begins after a byte order mark.
  const size_t start = !code_page && bom ? 3 : 0;
  const std::vector<PartScan> scans = ScanParts(bytes, start, parts, run);
  Utf8Census census;
  for (const PartScan& scan : scans) {
    census.multi_byte += scan.census.multi_byte;
    census.invalid += scan.census.invalid;
  }
  TextCheck out;
  if (code_page) {
    out = CheckCodePageFile(bytes, scans, *named);
  } else if (named || bom || census.multi_byte > census.invalid) {
    out = CheckUtf8File(bytes, scans, start);
  } else {
    out = CheckCodePageFile(bytes, scans, TextEncoding::kCp437);
  }
  out.ascii = start == 0 && census.multi_byte == 0 && census.invalid == 0;
  return out;
}

bool IsAsciiText(std::string_view bytes) {
  // Every byte's high bit gathered without a branch per word: every item
  // of a base is looked at so while it loads, most of them a few dozen
  // bytes long, and a loop that stops at the first high byte costs a third
  // more there. Eight bytes at a time, the last eight (which may overlap
  // the ones before) for the rest.
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  const size_t n = bytes.size();
  const char* const data = bytes.data();
  uint64_t seen = 0;
  if (n >= 8) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
      uint64_t word = 0;
      std::memcpy(&word, data + i, 8);
      seen |= word;
    }
    uint64_t last = 0;
    std::memcpy(&last, data + n - 8, 8);
    seen |= last;
  } else {
    for (size_t i = 0; i < n; ++i) seen |= static_cast<uint8_t>(data[i]);
  }
  return (seen & kHighBits) == 0;
}

std::string DecodeText(std::string_view bytes, TextEncoding encoding) {
  const size_t first_high = NextHighByte(bytes, 0);
  if (first_high == bytes.size()) return std::string(bytes);
  if (encoding == TextEncoding::kUtf8) {
    bool valid = true;
    for (size_t i = first_high; (i = NextHighByte(bytes, i)) < bytes.size();) {
      const Utf8Char c = ReadUtf8Char(bytes, i);
      if (c.fault) {
        valid = false;
        break;
      }
      i += c.length;
    }
    if (valid) return ComposeText(bytes);
    std::string repaired;
    ForEachCodePoint(bytes, [&](char32_t ch) { AppendChar(repaired, ch); });
    return ComposeText(repaired);
  }
  // Bytes below 128 stand for themselves; the others take two or three
  // bytes of UTF-8 each.
  const HighForms& high = HighFormsOf(encoding);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  size_t run = 0;
  for (size_t i = first_high; (i = NextHighByte(bytes, i)) < bytes.size();
       ++i) {
    out.append(bytes.data() + run, i - run);
    out += high[static_cast<uint8_t>(bytes[i]) - 128];
    run = i + 1;
  }
  out.append(bytes.data() + run, bytes.size() - run);
  return out;
}

DecodedText DecodeFileText(std::string_view bytes,
                           std::optional<TextEncoding> named) {
  const TextCheck check = CheckFileText(bytes, named);
  DecodedText out;
  out.encoding = check.encoding;
  out.fault = check.fault;
  if (!check.fault)
    out.text = DecodeText(bytes.substr(check.start), check.encoding);
  return out;
}

bool Encodable(char32_t ch, TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf8) return true;
  return UnicodeToCodePage(PageOf(encoding), ch).has_value();
}

std::string EncodeText(std::string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf8) return std::string(text);
  const CodePage page = PageOf(encoding);
  std::string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](char32_t ch) {
    out += static_cast<char>(UnicodeToCodePage(page, ch).value_or('?'));
  });
  return out;
}

std::string StorableText(std::string_view text, TextEncoding encoding) {
  std::u32string chars;
  ForEachCodePoint(text, [&](char32_t ch) { chars += ch; });
  std::string out;
  size_t i = 0;
  while (i < chars.size()) {
    if (!IsLetterOrMark(chars[i])) {
      const char32_t ch = chars[i++];
      if (Encodable(ch, encoding)) {
        AppendChar(out, ch);
      } else {
        const std::string latin = LatinForm(ch);
        out += latin.empty() ? "?" : latin;
      }
      continue;
    }
    size_t end = i;
    bool whole = true;
    while (end < chars.size() && IsLetterOrMark(chars[end])) {
      whole = whole && Encodable(chars[end], encoding);
      ++end;
    }
    for (; i < end; ++i) {
      if (whole) {
        AppendChar(out, chars[i]);
      } else if (const std::string latin = LatinForm(chars[i]);
                 !latin.empty()) {
        out += latin;
      } else if (IsLetterOrMark(chars[i]) &&
                 utf8proc_category(static_cast<utf8proc_int32_t>(chars[i])) >=
                     UTF8PROC_CATEGORY_MN &&
                 utf8proc_category(static_cast<utf8proc_int32_t>(chars[i])) <=
                     UTF8PROC_CATEGORY_ME) {
        // A mark left over after composition goes with its letter.
      } else {
        out += '?';
      }
    }
  }
  return out;
}

std::string UpperForListing(std::string_view text, TextEncoding encoding) {
  std::string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](char32_t ch) {
    char32_t upper = UpperChar(ch);
    if (encoding == TextEncoding::kCp437 && ch >= 0x80) upper = ch;
    if (!Encodable(upper, encoding)) upper = ch;
    AppendChar(out, upper);
  });
  return out;
}

}  // namespace kompendium
