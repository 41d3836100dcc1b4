/*
 * Checks that the text helpers work on whole UTF-8 characters and not on bytes when they count,
 * cut, pad, compose, upper-case or reduce text to Latin letters.
 */
#include "platform/unicode_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_screen.h"

namespace kompendium {

namespace {

TEST(UnicodeTextTest, WidthsCutsAndFillsCountCharacters) {
  const std::string name = "kwas żółty";  // 10 characters, 13 bytes
  EXPECT_EQ(CharCount(name), 10u);
  EXPECT_EQ(FirstChars(name, 6), "kwas ż");
  EXPECT_EQ(FirstChars(name, 40), name);
  EXPECT_EQ(WithoutLastChar("żółć"), "żół");
  EXPECT_EQ(WithoutLastChar(""), "");
  EXPECT_EQ(PadTo("żółć", 6), "żółć  ");
  // PadTo also cuts: 10 characters asked to fill 7 come back as the first 7.
  EXPECT_EQ(PadTo(name, 7), "kwas żó");
  // A four-byte character counts as one, so width 1 keeps its four bytes and drops the z.
  EXPECT_EQ(PadTo("\xF0\x9D\x90\x80z", 1), "\xF0\x9D\x90\x80");
}

TEST(UnicodeTextTest, CaseAndComposition) {
  EXPECT_EQ(ComposeText("z\xCC\x87"
                        "o\xCC\x81"),
            "żó");
  EXPECT_EQ(UpperText("żółć αβγ ς abc"), "ŻÓŁĆ ΑΒΓ Σ ABC");
}

TEST(UnicodeTextTest, LatinForms) {
  const std::vector<std::pair<char32_t, std::string>> cases = {
      {U'a', "a"},     {U'ą', "a"},     {U'ł', "l"},     {U'Ł', "L"},
      {U'ż', "z"},     {U'ß', "ss"},    {U'æ', "ae"},    {U'γ', "gamma"},
      {U'Δ', "Delta"}, {U'ς', "sigma"}, {U'ώ', "omega"}, {U'µ', "mu"},
      {U'日', ""},     {U'\u2588', ""},
  };
  for (const auto& [ch, latin] : cases) {
    // Shown as a number, so that a failing row can be told by its code point.
    EXPECT_EQ(LatinForm(ch), latin) << static_cast<uint32_t>(ch);
  }
}

}  // namespace
}  // namespace kompendium
