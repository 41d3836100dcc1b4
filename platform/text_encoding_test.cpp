/*
 * Checks how file bytes are recognised, refused, decoded and written back in the three code pages
 * and UTF-8. Most tests walk a table of cases, with a trace or message naming the case that
 * failed. Decoding goes through DecodeFileText, which checks the whole file first and decodes only
 * when no fault was found; the check is also run alone, in one pass and in parts. The remaining
 * tests take text the other way, to what an encoding can store or list in capitals.
 */
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kompendium {
namespace {

using E = TextEncoding;

TEST(TextEncodingTest, FilesAreReadInTheEncodingTheirBytesShowOrAreNamed) {
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<E> named;
    E encoding;
    std::string text;
  };
  // An empty `named` leaves the choice to the bytes. In the box character case C9 is a lead byte
  // without its continuation, while CD 82 forms a valid pair: one bad byte against one character.
  // UTF-8 needs strictly more characters than bad bytes, so the file stays code page 437.
  const std::vector<Case> cases = {
      {"ASCII: code page 437, unchanged",
       "a,\tb\r\n\x1a",
       {},
       E::kCp437,
       "a,\tb\r\n\x1a"},
      {"code page 437 letters and the block",
       "\"k\x82t\"\r\n\xDB",
       {},
       E::kCp437,
       "\"két\"\r\n█"},
      {"valid UTF-8", "żółć\r\nγ", {}, E::kUtf8, "żółć\r\nγ"},
      {"byte order mark dropped",
       "\xEF\xBB\xBF"
       "a",
       {},
       E::kUtf8,
       "a"},
      {"combining marks composed", "z\xCC\x87o\xCC\x81", {}, E::kUtf8, "żó"},
      {"a box character before a letter stays code page 437",
       "\xC9\xCD\x82",
       {},
       E::kCp437,
       "╔═é"},
      {"code page 852 named", "\xBD\xA2\x88\x86", E::kCp852, E::kCp852, "Żółć"},
      {"Mazovia named", "\xA1\xA2\x92\x8D\xA7", E::kMazovia, E::kMazovia,
       "Żółćż"},
      {"code page 437 named for UTF-8 bytes", "\xC5\xBC", E::kCp437, E::kCp437,
       "┼╝"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedText d = DecodeFileText(c.bytes, c.named);
    // The reason is streamed only when the assertion fails, which is just when the fault exists to
    // be read.
    ASSERT_FALSE(d.fault.has_value()) << d.fault->reason;
    EXPECT_EQ(d.encoding, c.encoding);
    EXPECT_EQ(d.text, c.text);
  }
}

TEST(TextEncodingTest, FaultsGiveLineOffsetAndReason) {
  struct Case {
    std::string bytes;
    std::optional<E> named;
    size_t line, offset;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a\r\nb\r\nk\x82t", E::kUtf8, 3, 7,
       "bajt ciagu znaku UTF-8 bez jego poczatku"},
      {"\xFF", E::kUtf8, 1, 0, "bajt, ktorego nie ma w UTF-8"},
      // Found as UTF-8 by its other characters, then refused.
      {"żółć\r\nżółć\nz\xC5", {}, 3, 20, "znak UTF-8 urwany na koncu pliku"},
      {"żółć\r\n\xC5z\r\n", {}, 2, 10, "znak UTF-8 urwany"},
      {std::string("ab\r\n\0", 5), {}, 2, 4, "bajt zerowy (NUL)"},
      {std::string("\x82\0", 2), E::kCp852, 1, 1, "bajt zerowy (NUL)"},
      {"\xEF\xBB\xBFżółć\r\n\xEF\xBB\xBF",
       {},
       2,
       13,
       "znacznik BOM (U+FEFF) wewnatrz pliku"},
      {"a\xC0\xAF", E::kUtf8, 1, 1, "nadmiarowo dluga forma znaku UTF-8"},
      {"\xE0\x80\xAF", E::kUtf8, 1, 0, "nadmiarowo dluga forma znaku UTF-8"},
      {"\xED\xA0\x80", E::kUtf8, 1, 0,
       "polowa pary UTF-16 (surogat) zapisana w UTF-8"},
      {"\xF4\x90\x80\x80", E::kUtf8, 1, 0, "kod znaku ponad U+10FFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const DecodedText d = DecodeFileText(c.bytes, c.named);
    ASSERT_TRUE(d.fault.has_value());
    EXPECT_EQ(d.fault->line, c.line);
    EXPECT_EQ(d.fault->offset, c.offset);
    EXPECT_EQ(d.fault->reason, c.reason);
    // A refused file yields no text at all, not even the part before the fault.
    EXPECT_EQ(d.text, "");
  }
}

// A large file is checked in parts; the verdict must be that of one pass
// wherever the parts' bounds fall: inside a character, next to a fault, a
// NUL or a byte order mark. The runner takes the parts last to first.
TEST(TextEncodingTest, CheckInPartsGivesTheVerdictOfOnePass) {
  std::string body;
  // Each round adds 14 bytes and four two-byte characters, so body has 560 bytes and 160
  // characters. These far outnumber a single bad byte, which keeps an unnamed file recognised as
  // UTF-8 and its fault reported.
  for (int i = 0; i < 40; ++i)
    body += "\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 ab,\r\n";
  std::string cp437;
  for (int i = 0; i < 40; ++i) cp437 += "k\x82t\xDB,\r\n";
  const std::string nul("\0", 1);
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<E> named;
  };
  const std::vector<Case> cases = {
      {"ASCII", std::string(500, 'a') + "\r\n" + std::string(500, 'b'), {}},
      {"UTF-8 clean", body, {}},
      {"code page 437", cp437, {}},
      {"a byte order mark first", "\xEF\xBB\xBF" + body, {}},
      {"a cut character late", body + body + "z\xC5\r\n" + body, {}},
      {"a stray continuation byte", body + "\x82" + body, E::kUtf8},
      {"a byte order mark inside", body + "\xEF\xBB\xBF" + body, {}},
      {"a NUL before a fault", body + nul + body + "\xFF" + body, {}},
      {"a fault before a NUL", body + "\xFF" + body + nul + body, {}},
      {"a NUL in a code page", cp437 + nul + cp437, E::kCp852},
      {"as many faults as characters: code page 437",
       body + std::string(320, '\x82'),
       {}},
  };
  // The scans must not depend on their order: each call fills only its own part's result, and the
  // results are read in file order after the runner returns.
  const PartRunner backwards = [](size_t parts,
                                  const std::function<void(size_t)>& work) {
    for (size_t i = parts; i-- > 0;) work(i);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a runner the whole text is scanned as one part, which gives the verdict to compare
    // with.
    const TextCheck one = CheckFileText(c.bytes, c.named);
    // More parts than bytes is allowed. For the 560 bytes of body, 1000 parts make a step of 0:
    // the first part runs over the eight high bytes at the start, the last takes the rest, and
    // those between are empty.
    for (size_t parts : {2u, 3u, 7u, 64u, 1000u}) {
      SCOPED_TRACE(std::to_string(parts) + " parts");
      const TextCheck many = CheckFileText(c.bytes, c.named, parts, backwards);
      EXPECT_EQ(many.encoding, one.encoding);
      EXPECT_EQ(many.start, one.start);
      EXPECT_EQ(many.ascii, one.ascii);
      // Stops here on a mismatch, so that the fault of `many` is not read below when it has none.
      ASSERT_EQ(many.fault.has_value(), one.fault.has_value());
      if (one.fault) {
        EXPECT_EQ(many.fault->offset, one.fault->offset);
        EXPECT_EQ(many.fault->line, one.fault->line);
        EXPECT_EQ(many.fault->reason, one.fault->reason);
      }
    }
  }
}

// A high byte anywhere, in texts of every length around the eight bytes
// looked at together, makes a text more than ASCII.
TEST(TextEncodingTest, AsciiTextHasNoByteAbove127) {
  // Lengths below 8 take the byte loop, and others whole words plus the last eight bytes. With 11
  // bytes the words cover 0 to 7 and the last eight 3 to 10, so a high byte at 10 is seen only by
  // that final read.
  for (size_t n = 0; n <= 40; ++n) {
    const std::string ascii(n, 'a');
    EXPECT_TRUE(IsAsciiText(ascii)) << n;
    for (size_t at = 0; at < n; ++at) {
      for (const char high : {'\x80', '\xdb', '\xff'}) {
        std::string text = ascii;
        text[at] = high;
        EXPECT_FALSE(IsAsciiText(text)) << n << " bytes, at " << at;
      }
    }
  }
  // NUL and DEL are below 128 and so count as ASCII here, although a NUL makes CheckFileText
  // refuse a file.
  EXPECT_TRUE(IsAsciiText(std::string_view("a\0\x7f\r\n", 5)));
}

TEST(TextEncodingTest, CodePagesRoundTripEveryByte) {
  std::string all;
  // Starts at 1 because a NUL is refused in every encoding.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  for (E e : {E::kCp437, E::kCp852, E::kMazovia}) {
    SCOPED_TRACE(std::string(EncodingName(e)));
    const DecodedText d = DecodeFileText(all, e);
    ASSERT_FALSE(d.fault.has_value());
    // Fails if two bytes share a character or if composing the text changes one, since a character
    // without a code comes back as "?".
    EXPECT_EQ(EncodeText(d.text, e), all);
  }
}

TEST(TextEncodingTest, StorableTextKeepsWhatTheEncodingHolds) {
  struct Case {
    std::string text;
    E encoding;
    std::string stored;
  };
  // Words are runs of letters, so the hyphen parts gamma from the rest and each is judged alone.
  // The degree sign is no letter and is kept by its own code. Letters without a Latin form give
  // one "?" each.
  const std::vector<Case> cases = {
      {"żółć", E::kUtf8, "żółć"},
      {"żółć", E::kCp852, "żółć"},
      {"żółć", E::kMazovia, "żółć"},
      // A word with a letter the page lacks goes plain throughout (o acute
      // is in code page 437, but not kept beside z without its dot).
      {"żółć", E::kCp437, "zolc"},
      {"kwas γ-aminomasłowy, 5 °C", E::kCp437, "kwas gamma-aminomaslowy, 5 °C"},
      {"α-keto café", E::kCp437, "α-keto café"},
      {"Δ-ester α", E::kCp852, "Delta-ester alpha"},
      {"Straße ŒUVRE", E::kCp852, "Straße OEUVRE"},
      {"日本 x", E::kCp437, "?? x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StorableText(c.text, c.encoding), c.stored)
        << c.text << " in " << EncodingName(c.encoding);
  }
}

TEST(TextEncodingTest, ListingsUpperCaseWhatTheBaseCanHold) {
  struct Case {
    std::string text;
    E encoding;
    std::string upper;
  };
  // The result is still UTF-8 text, not bytes of the encoding. Code page 437 leaves é small
  // although other encodings raise it; in Mazovia α stays small because its capital has no code
  // there.
  const std::vector<Case> cases = {
      {"żółć é abc", E::kCp437, "żółć é ABC"},
      {"żółć é abc", E::kCp852, "ŻÓŁĆ É ABC"},
      {"żółć αβγ", E::kUtf8, "ŻÓŁĆ ΑΒΓ"},
      {"żółć α", E::kMazovia, "ŻÓŁĆ α"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpperForListing(c.text, c.encoding), c.upper)
        << c.text << " in " << EncodingName(c.encoding);
  }
}

TEST(TextEncodingTest, OptionNames) {
  for (E e : {E::kCp437, E::kCp852, E::kMazovia, E::kUtf8}) {
    EXPECT_EQ(EncodingFromName(EncodingName(e)), e);
  }
  // The spellings of iconv and editors name the same encodings.
  EXPECT_EQ(EncodingFromName("UTF-8"), E::kUtf8);
  // Case is folded and hyphens are dropped before comparing, but the whole name must then match,
  // so "cp" alone names nothing.
  EXPECT_EQ(EncodingFromName("utf8"), E::kUtf8);
  EXPECT_EQ(EncodingFromName("CP852"), E::kCp852);
  EXPECT_EQ(EncodingFromName("Mazovia"), E::kMazovia);
  EXPECT_FALSE(EncodingFromName("latin2").has_value());
  EXPECT_FALSE(EncodingFromName("cp").has_value());
  EXPECT_FALSE(EncodingFromName("").has_value());
}

}  // namespace
}  // namespace kompendium
