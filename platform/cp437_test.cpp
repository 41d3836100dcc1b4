/*
 * Checks the code page 437 tables in both directions, the UTF-8 encoder against the decoder, the
 * choice between UTF-8 and code page for data text, and the character sent for a screen cell. Most
 * tests run a small table of cases through one function, with the failing case named in the
 * message where the loop adds one.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace kompendium {
namespace {

TEST(Cp437Test, GlyphsOfTheCodesTheProgramDrawsWith) {
  struct Glyph {
    uint8_t code;
    char32_t unicode;
  };
  for (Glyph g :
       {Glyph{201, U'╔'}, Glyph{205, U'═'}, Glyph{187, U'╗'}, Glyph{186, U'║'},
        Glyph{200, U'╚'}, Glyph{188, U'╝'}, Glyph{177, U'▒'}, Glyph{219, U'█'},
        Glyph{1, U'☺'}, Glyph{16, U'►'}, Glyph{24, U'↑'}, Glyph{31, U'▼'},
        Glyph{127, U'⌂'}, Glyph{130, U'é'}, Glyph{225, U'ß'}, Glyph{0, U' '},
        Glyph{'A', U'A'}, Glyph{255, 0xA0}}) {
    // The braces turn the code into an int, so that a failure prints a number and not a raw
    // character.
    EXPECT_EQ(Cp437ToUnicode(g.code), g.unicode) << int{g.code};
  }
}

TEST(Cp437Test, EveryCodeButZeroHasItsOwnGlyphAndMapsBack) {
  std::set<char32_t> seen;
  // Starts at 1 because code 0 shares its blank with code 32 and so could neither be unique nor
  // map back.
  for (int code = 1; code < 256; ++code) {
    const char32_t u = Cp437ToUnicode(static_cast<uint8_t>(code));
    EXPECT_TRUE(seen.insert(u).second) << "glyph of " << code << " repeated";
    EXPECT_TRUE(u >= 0x20 && u != 0x7F) << code << " shows a control code";
    EXPECT_EQ(UnicodeToCp437(u), code);
  }
  EXPECT_EQ(UnicodeToCp437(U'ą'), std::nullopt);
  // Code 1 has a glyph, yet the control character U+0001 itself must not map to it.
  EXPECT_EQ(UnicodeToCp437(0x01), std::nullopt);
  // An alias: code 225 shows the sharp s, and the Greek beta is accepted for it.
  EXPECT_EQ(UnicodeToCp437(U'β'), 225);
}

TEST(Cp437Test, Utf8RoundTripAndBrokenInput) {
  EXPECT_EQ(Cp437ToUtf8("A\xc9\xcd\xbb"), "A╔═╗");
  for (char32_t cp : {U'A', U'é', U'═', U'😀'}) {
    std::string s;
    AppendUtf8(s, cp);
    Utf8Step step = DecodeUtf8(s);
    EXPECT_EQ(step.status, Utf8Step::Status::kComplete);
    EXPECT_EQ(step.code_point, cp);
    EXPECT_EQ(step.length, s.size());
    // A character of one byte has no shorter beginning to test, and DecodeUtf8 must not be given
    // an empty text.
    if (s.size() > 1) {
      EXPECT_EQ(DecodeUtf8(s.substr(0, s.size() - 1)).status,
                Utf8Step::Status::kIncomplete);
    }
  }
  struct Bad {
    std::string bytes;
    size_t dropped;
  };
  // In order: a continuation byte without a lead, a lead byte that is never valid, a sequence
  // broken by "(", a surrogate and an overlong form. The last two are well formed in their bits,
  // so all three bytes are dropped.
  for (const Bad& b : {Bad{"\x80", 1}, Bad{"\xc0\xaf", 1}, Bad{"\xe2(", 1},
                       Bad{"\xed\xa0\x80", 3}, Bad{"\xe0\x80\x80", 3}}) {
    Utf8Step step = DecodeUtf8(b.bytes);
    EXPECT_EQ(step.status, Utf8Step::Status::kInvalid);
    EXPECT_EQ(step.length, b.dropped);
  }
}

TEST(DataTextTest, TakesUtf8AsItIsAndOtherBytesAsTheCodePage) {
  EXPECT_EQ(DataTextToUtf8("\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"), "żółć");
  // 0x82 is e acute in code page 437, 0xDB the full block.
  EXPECT_EQ(DataTextToUtf8("caf\x82"), "café");
  // 0xDB alone could begin a two-byte sequence; being cut short, it is not valid UTF-8 and falls
  // to the code page.
  EXPECT_EQ(DataTextToUtf8("\xDB"), "█");
  EXPECT_EQ(DataTextToUtf8(""), "");
}

// What a screen cell sends: one column on every terminal, or "?".
TEST(Cp437Test, ShownCodePointKeepsOneColumnOrShowsAQuestionMark) {
  const struct {
    char32_t ch;
    char32_t shown;
  } cases[] = {
      {U'a', U'a'},           {U'\u0105', U'\u0105'},  // a with ogonek
      {U'\u03B1', U'\u03B1'},                          // alpha
      {U'\u2591', U'\u2591'},  // a shade of code page 437
      {0x1B, U'\u2190'},       // ESC: its code page 437 glyph
      {0x85, U'?'},            // a C1 control
      {U'\u0301', U'?'},       // a combining mark alone
      {U'\u82EF', U'?'},       // wide
      {U'\u4DC0', U'?'},       // a hexagram: wide on terminals
      {U'\u1161', U'?'},       // a jamo vowel: no column on terminals
      {0x0378, U'?'},          // unassigned
  };
  for (const auto& c : cases) {
    // Compared as plain integers, so that a failure shows code points as numbers.
    EXPECT_EQ(static_cast<uint32_t>(ShownCodePoint(c.ch)),
              static_cast<uint32_t>(c.shown))
        << std::hex << static_cast<uint32_t>(c.ch);
  }
}

}  // namespace
}  // namespace kompendium
