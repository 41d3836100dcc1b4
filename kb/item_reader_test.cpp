/*
 * Exercises ItemReader and IsRecordSeparator on short literal inputs, mostly through tables of
 * cases walked by a loop. Each case gets a new reader over its own string, so no read position
 * carries over, and the string lives in the table for as long as the reader views it. Failures
 * carry the case's description or input, since the loop alone would not tell which row broke.
 */
#include "kb/item_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kompendium {
namespace {

// Reads until ReadText reports the end. The reader has no encoding, so the items come back as the
// bytes stand, which is why a lone byte DB can be expected unchanged.
std::vector<std::string> AllItems(std::string_view data) {
  ItemReader reader(data);
  std::vector<std::string> items;
  std::string item;
  while (reader.ReadText(item)) items.push_back(item);
  return items;
}

struct TextCase {
  const char* what;
  std::string data;
  std::vector<std::string> items;
};

TEST(ItemReaderTest, TextItems) {
  // A separator closes the item before it, and a line end straight after a comma closes one more:
  // "a,\r\nb" gives "a", "" and "b". Blanks left at the end still count as unread data, so "a\r\n
  // " yields a final empty item. The literal with the end-of-file mark is split because the hex
  // escape would otherwise take in the "b" behind it.
  const std::vector<TextCase> cases = {
      {"commas and CR LF", "a,b\r\nc\r\n", {"a", "b", "c"}},
      {"quoted comma, blanks behind the quote",
       "\"x, y\"  ,z\r\n",
       {"x, y", "z"}},
      {"leading blanks and tabs skipped, trailing blanks dropped",
       "  a b  ,\t c\r\n",
       {"a b", "c"}},
      {"empty line is an empty item", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"lone LF ends a line", "a\nb\n\nc", {"a", "b", "", "c"}},
      {"lone CR ends a line", "a\rb", {"a", "b"}},
      {"comma before a line end", "a,\r\nb", {"a", "", "b"}},
      {"last item without a line end", "a,b", {"a", "b"}},
      {"blanks alone at the end", "a\r\n   ", {"a", ""}},
      {"text behind a closing quote begins the next item",
       "\"a\"b,c",
       {"a", "b", "c"}},
      {"quoted item runs over line ends", "\"a\r\nb\",c", {"a\r\nb", "c"}},
      {"unclosed quote runs to the end", "\"abc\r\ndef", {"abc\r\ndef"}},
      {"quoted empty item", "\"\",x", {"", "x"}},
      {"end-of-file mark ends the data",
       "a\r\n\x1A"
       "b\r\n",
       {"a"}},
      {"block character kept as it is", "\xDB\r\n", {"\xDB"}},
      {"empty data", "", {}},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(AllItems(c.data), c.items) << c.what;
  }
}

// The second read moves the position from 3 to 6, the size of the data, because the closing CR LF
// is consumed with "b". A loop on AtEnd therefore sees no extra empty item.
TEST(ItemReaderTest, EndOfFileComesAfterTheLastItemsLineEnd) {
  ItemReader reader("a\r\nb\r\n");
  std::string item;
  ASSERT_TRUE(reader.ReadText(item));
  EXPECT_FALSE(reader.AtEnd());
  ASSERT_TRUE(reader.ReadText(item));
  EXPECT_TRUE(reader.AtEnd());
  // A marker value, to show that a failed read leaves the caller's string alone.
  item = "kept";
  EXPECT_FALSE(reader.ReadText(item));
  EXPECT_EQ(item, "kept");
}

struct NumberCase {
  std::string data;
  ItemReader::NumberStatus status;
  // 0 in the failing cases: the test presets 0 and ReadNumber writes the value only for kOk.
  int32_t value;
  std::string raw;
  std::string next;  // the text item after the number
};

TEST(ItemReaderTest, NumericItems) {
  using S = ItemReader::NumberStatus;
  // The limits are tried on both sides: 2147483648 has ten digits and is refused by the range
  // comparison, 99999999999 has eleven and is refused by its length before any conversion. In "20
  // 30" the blank ends the number and no comma follows, so "30" is left for the next read. Quotes
  // have no meaning in a number and stay in the raw text.
  const std::vector<NumberCase> cases = {
      {"20\r\nx", S::kOk, 20, "20", "x"},
      {"  -5 ,x", S::kOk, -5, "-5", "x"},
      {"+7\nx", S::kOk, 7, "+7", "x"},
      {"32767,x", S::kOk, 32767, "32767", "x"},
      {"-32768,x", S::kOk, -32768, "-32768", "x"},
      {"0000012,x", S::kOk, 12, "0000012", "x"},
      {"20 30\r\n", S::kOk, 20, "20", "30"},
      {"2147483647,x", S::kOk, 2147483647, "2147483647", "x"},
      {"-2147483648,x", S::kOk, INT32_MIN, "-2147483648", "x"},
      {"2147483648,x", S::kTooLarge, 0, "2147483648", "x"},
      {"-2147483649,x", S::kTooLarge, 0, "-2147483649", "x"},
      {"99999999999,x", S::kTooLarge, 0, "99999999999", "x"},
      {"12a,x", S::kNotInteger, 0, "12a", "x"},
      {"1.5,x", S::kNotInteger, 0, "1.5", "x"},
      {"-,x", S::kNotInteger, 0, "-", "x"},
      {"\r\nx", S::kNotInteger, 0, "", "x"},
      {"\"20\",x", S::kNotInteger, 0, "\"20\"", "x"},
  };
  for (const NumberCase& c : cases) {
    ItemReader reader(c.data);
    int32_t value = 0;
    std::string raw;
    EXPECT_EQ(reader.ReadNumber(value, raw), c.status) << c.data;
    EXPECT_EQ(value, c.value) << c.data;
    EXPECT_EQ(raw, c.raw) << c.data;
    // Reading on shows that a refused number is consumed along with its separator, just like a
    // valid one.
    std::string next;
    EXPECT_TRUE(reader.ReadText(next)) << c.data;
    EXPECT_EQ(next, c.next) << c.data;
  }
  ItemReader empty("");
  int32_t value = 0;
  std::string raw;
  EXPECT_EQ(empty.ReadNumber(value, raw), S::kPastEnd);
}

// Kept gives the item's bytes in place when decoding would not change
// them, and a decoded copy otherwise.
TEST(ItemReaderTest, KeptItemsAreInPlaceUnlessDecodingChangesThem) {
  struct Case {
    const char* what;
    std::string data;
    TextEncoding encoding;
    std::string text;
    bool in_place;
  };
  // The composed UTF-8 case is not ASCII, so it is decoded, but the result equals the raw bytes
  // and the view into the data is returned. In the decomposed case z and the combining dot become
  // one character, so the text differs and has to be stored.
  const std::vector<Case> cases = {
      {"ASCII", "kwas octowy\r\n", TextEncoding::kCp437, "kwas octowy", true},
      {"composed UTF-8", "\u017C\u00F3\u0142\u0107\r\n", TextEncoding::kUtf8,
       "\u017C\u00F3\u0142\u0107", true},
      {"decomposed UTF-8", "z\u0307\r\n", TextEncoding::kUtf8, "\u017C", false},
      {"code page 437", "100\xF8\r\n", TextEncoding::kCp437, "100\u00B0",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemReader reader(c.data, c.encoding);
    std::string_view raw;
    ASSERT_TRUE(reader.ReadRaw(raw));
    std::deque<std::string> store;
    const std::string_view kept = reader.Kept(raw, store);
    EXPECT_EQ(kept, c.text);
    // Comparing addresses tells a view into the data from a copy with equal text.
    EXPECT_EQ(kept.data() == raw.data(), c.in_place);
    EXPECT_EQ(store.size(), c.in_place ? 0u : 1u);
  }
}

// The match is on the whole item: two blocks in a row, or just the first two of the three
// characters, are no separator.
TEST(ItemReaderTest, RecordSeparators) {
  EXPECT_TRUE(IsRecordSeparator(""));
  EXPECT_TRUE(IsRecordSeparator("█"));
  EXPECT_TRUE(IsRecordSeparator("Γûê"));  // its UTF-8 bytes read as cp437
  EXPECT_FALSE(IsRecordSeparator("x"));
  EXPECT_FALSE(IsRecordSeparator("██"));
  EXPECT_FALSE(IsRecordSeparator("Γû"));
}

}  // namespace
}  // namespace kompendium
