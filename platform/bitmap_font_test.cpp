#include "platform/bitmap_font.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace kompendium {
namespace {

int LitPixels(const BitmapFont& f, uint8_t ch) {
  int n = 0;
  for (int y = 0; y < f.height(); ++y) n += __builtin_popcount(f.Row(ch, y));
  return n;
}

std::vector<uint8_t> Rows(const BitmapFont& f, uint8_t ch) {
  std::vector<uint8_t> rows;
  for (int y = 0; y < f.height(); ++y) rows.push_back(f.Row(ch, y));
  return rows;
}

TEST(BitmapFontTest, GlyphsStandInCodePage437Order) {
  for (const BitmapFont* f : {&Font8x16(), &Font8x14(), &Font8x8()}) {
    SCOPED_TRACE(f->height());
    EXPECT_EQ(LitPixels(*f, 219), 8 * f->height()) << "full block";
    EXPECT_EQ(LitPixels(*f, 32), 0) << "blank";
    EXPECT_EQ(LitPixels(*f, 0), 0) << "code 0";
    // Shade 177 lights about half of the cell.
    EXPECT_NEAR(LitPixels(*f, 177), 4 * f->height(), f->height());
    // The double-line corner 201 reaches the cell's right and bottom edges
    // (to join the lines beside and below it) and not the top or left ones.
    const std::vector<uint8_t> corner = Rows(*f, 201);
    EXPECT_EQ(corner.front(), 0);
    EXPECT_NE(corner.back(), 0);
    EXPECT_EQ(corner.back() & 0x80, 0);
    uint8_t right_column = 0;
    for (uint8_t row : corner) right_column |= row & 1;
    EXPECT_EQ(right_column, 1);
    // 'A' is drawn, and differs from 'B', from 'a' and from its neighbours in
    // the font, so the table is not shifted.
    EXPECT_GT(LitPixels(*f, 'A'), 10);
    EXPECT_NE(Rows(*f, 'A'), Rows(*f, 'B'));
    EXPECT_NE(Rows(*f, 'A'), Rows(*f, 'a'));
    // Every code but 0, 32 and 255 (the blanks) has a visible glyph, and the
    // lower half of the table holds no repeated glyph.
    std::set<std::vector<uint8_t>> seen;
    for (int ch = 1; ch < 256; ++ch) {
      if (ch == 32 || ch == 255) continue;
      EXPECT_GT(LitPixels(*f, static_cast<uint8_t>(ch)), 0) << ch;
      if (ch < 128) {
        EXPECT_TRUE(seen.insert(Rows(*f, static_cast<uint8_t>(ch))).second)
            << ch;
      }
    }
  }
}

TEST(BitmapFontTest, SmileyHasEyesAndTriangleOpensLeft) {
  // Code 1 is the smiley, code 16 the right-pointing triangle: the widest
  // row of the triangle starts at the left edge.
  const BitmapFont& f = Font8x16();
  EXPECT_GT(LitPixels(f, 1), 20);
  int widest = 0;
  uint8_t widest_row = 0;
  for (int y = 0; y < f.height(); ++y) {
    int n = __builtin_popcount(f.Row(16, y));
    if (n > widest) {
      widest = n;
      widest_row = f.Row(16, y);
    }
  }
  EXPECT_GE(widest, 6);
  EXPECT_TRUE(widest_row & 0x80);
  // The arrow 26 is not the triangle.
  EXPECT_NE(Rows(f, 16), Rows(f, 26));
}

}  // namespace
}  // namespace kompendium

namespace kompendium {
namespace {

// Every letter of Latin-1, Latin-2 and Greek has a visible glyph of its own
// in every font; the Polish letters differ from their base letters.
TEST(BitmapFontTest, LatinAndGreekLettersHaveGlyphs) {
  std::u32string letters;
  for (char32_t ch = 0xC0; ch <= 0xFF; ++ch) {
    if (ch != 0xD7 && ch != 0xF7) letters += ch;  // not the signs x and /
  }
  letters += U"ĄąĆćĘęŁłŃńŚśŹźŻżČčĎďĚěĹĺĽľŇňŐőŔŕŘřŠšŞşŤťŢţŮůŰűŽžĂă";
  letters += U"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩαβγδεζηθικλμνξοπρςστυφχψωάέήίόύώ";
  for (const BitmapFont* f : {&Font8x16(), &Font8x14(), &Font8x8()}) {
    SCOPED_TRACE(f->height());
    for (char32_t ch : letters) {
      const uint16_t glyph = GlyphIndex(ch);
      EXPECT_NE(glyph, '?') << static_cast<uint32_t>(ch);
      int lit = 0;
      for (int y = 0; y < f->height(); ++y) {
        lit += __builtin_popcount(f->Row(glyph, y));
      }
      EXPECT_GT(lit, 0) << static_cast<uint32_t>(ch);
    }
    for (const auto& [polish, base] :
         {std::pair{U'ą', U'a'}, {U'ł', U'l'}, {U'ż', U'z'}, {U'Ś', U'S'}}) {
      std::vector<uint8_t> a, b;
      for (int y = 0; y < f->height(); ++y) {
        a.push_back(f->Row(GlyphIndex(polish), y));
        b.push_back(f->Row(GlyphIndex(base), y));
      }
      EXPECT_NE(a, b) << static_cast<uint32_t>(polish);
    }
  }
  // Code page 437's own characters keep their codes; a character without a
  // glyph is drawn as "?".
  EXPECT_EQ(GlyphIndex(U'╔'), 201);
  EXPECT_EQ(GlyphIndex(U'\x01'), 1);
  EXPECT_EQ(GlyphIndex(U'日'), '?');
}

}  // namespace
}  // namespace kompendium
