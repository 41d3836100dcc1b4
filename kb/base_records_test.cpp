// Reading a base in parts must give what one pass gives, whatever the
// guessed starts of the parts hit: a true record start, a line inside a
// quoted description that looks like a separator, or the ending of the
// reading itself.
#include "kb/base_records.h"

#include <gtest/gtest.h>

#include <string>

#include "kb/kb_test_support.h"

namespace kompendium {
namespace {

// Every field of two readings, the views compared by their text.
void ExpectSameReading(const BaseRecords& got, const BaseRecords& want) {
  ASSERT_EQ(got.records.size(), want.records.size());
  for (size_t i = 0; i < got.records.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i + 1));
    const BaseRecords::Record& g = got.records[i];
    const BaseRecords::Record& w = want.records[i];
    EXPECT_EQ(g.found.outcome, w.found.outcome);
    EXPECT_EQ(g.found.s1, w.found.s1);
    EXPECT_EQ(g.found.p, w.found.p);
    EXPECT_EQ(g.found.s2, w.found.s2);
    EXPECT_EQ(g.description, w.description);
    EXPECT_EQ(g.end, w.end);
    ASSERT_EQ(g.names < 0, w.names < 0);
    if (g.names >= 0) {
      EXPECT_EQ(got.missing_names.at(static_cast<size_t>(g.names)),
                want.missing_names.at(static_cast<size_t>(w.names)));
    }
  }
  EXPECT_EQ(got.end, want.end);
  EXPECT_EQ(got.record, want.record);
  EXPECT_EQ(got.torn_start, want.torn_start);
  EXPECT_EQ(got.last, want.last);
}

TEST(BaseRecordsTest, PartsReadAsOnePass) {
  KnowledgeBase kb;
  testing_support::CreateKb(kb, 8, 2, 1000, 4);
  // "\x82ter" is the code page 437 spelling of the third name.
  testing_support::SetNames(kb, {"A", "B", "\u00E9ter", "D"}, {"R"});

  // Records of every kind, many of them with a quoted description that
  // holds a line like a separator (a part guessed to begin behind it
  // begins inside the description).
  std::string records;
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 5) {
      case 0:
        records +=
            "A,B,C,\"opis " + n + "\r\n\xDB\r\nciag dalszy\"\r\n\xDB\r\n";
        break;
      case 1:
        records += "\x82ter,A,R,ogrzewanie " + n + " w 100\xF8\r\n\xDB\r\n";
        break;
      case 2:
        records += "A,nieznany,D,\"brak " + n + "\r\n\xDB\r\n\"\r\n\xDB\r\n";
        break;
      case 3:  // a record on one line, its separator empty
        records += "D,A,B,opis " + n + ",\r\n";
        break;
      default:
        records += "B,A,D,\"" + n + "\",\xDB\r\n";
    }
  }
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"to the end", records},
      {"a bad separator", records + "A,B,C,x\r\nzly\r\n" + records},
      {"a torn record", records + "A,B,\"C"},
      {"one item at the end", records + "A"},
      {"an end-of-file mark", records + "\x1A"
                                        "A,B,C,x\r\n\xDB\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ItemReader items(c.text, TextEncoding::kCp437);
    const BaseRecords one = ReadBaseRecords(kb, items, 1);
    ASSERT_GT(one.records.size(), 250u);
    for (size_t parts : {2u, 3u, 7u, 16u, 61u, 400u}) {
      SCOPED_TRACE(std::to_string(parts) + " parts");
      ExpectSameReading(ReadBaseRecords(kb, items, parts), one);
    }
  }
}

// A part may also begin behind a byte order mark or any other offset the
// reader stands at.
TEST(BaseRecordsTest, ReadingBeginsAtTheReadersPosition) {
  KnowledgeBase kb;
  testing_support::CreateKb(kb, 4, 1, 100, 2);
  testing_support::SetNames(kb, {"A", "B"});
  const std::string text = "skip,A,B,A,x\r\n\xDB\r\nB,A,B,y\r\n\xDB\r\n";
  ItemReader items(text, TextEncoding::kCp437);
  std::string skipped;
  ASSERT_TRUE(items.ReadText(skipped));
  for (size_t parts : {1u, 2u, 5u}) {
    const BaseRecords read = ReadBaseRecords(kb, items, parts);
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[1].description, "y");
    EXPECT_EQ(read.records[1].end, text.size());
    EXPECT_EQ(read.end, BaseRecords::End::kEndOfData);
  }
}

}  // namespace
}  // namespace kompendium
