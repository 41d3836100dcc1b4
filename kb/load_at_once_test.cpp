// Loading makes the tables in batches (insertion_batch.h) where it can; the
// result must be the tables that inserting every record and every exchange
// one by one gives. Compared here on whole bases.
#include <gtest/gtest.h>

#include <string>

#include "kb/configuration.h"
#include "kb/data_files.h"
#include "kb/insert_method.h"
#include "kb/item_reader.h"
#include "kb/kb_test_support.h"
#include "kb/load_knowledge_base.h"
#include "kb/reverse_augmentation.h"
#include "kb/substance_lists.h"
#include "tests/limit_base.h"

namespace kompendium {
namespace {

namespace fs = std::filesystem;

// The reference: every record through InsertMethod, then the exchange walk
// one insertion at a time.
void LoadOneByOne(KnowledgeBase& kb) {
  LoadReporter quiet;
  ReadConfiguration(kb);
  kb.CreateTables();
  LoadSubstanceLists(kb, quiet);
  const DataFileText data = ReadDataText(kb, kb.ReactionBaseFile);
  ItemReader items(data.Text(), data.encoding);
  std::string s1, p, s2, d, separator;
  while (items.ReadText(s1) && items.ReadText(p) && items.ReadText(s2) &&
         items.ReadText(d) && items.ReadText(separator)) {
    const InsertResult r = InsertMethod(kb, s1, p, s2, d);
    ASSERT_FALSE(IsFatal(r.outcome)) << s1 << "+" << s2 << "->" << p;
  }
  kb.BaseMethodCount = kb.DescriptionCount;
  ReverseAugmentationOneByOne(kb, quiet);
}

void ExpectSameBase(const KnowledgeBase& got, const KnowledgeBase& want) {
  ASSERT_EQ(got.MainCount, want.MainCount);
  EXPECT_EQ(got.DescriptionCount, want.DescriptionCount);
  EXPECT_EQ(got.ExchangeCount, want.ExchangeCount);
  EXPECT_EQ(got.TotalMethodCount, want.TotalMethodCount);
  EXPECT_TRUE(got.Descriptions == want.Descriptions);
  EXPECT_EQ(got.SubstrateCounts, want.SubstrateCounts);
  EXPECT_EQ(got.ProductCounts, want.ProductCounts);
  int differing_cells = 0;
  for (int s1 = 1; s1 <= got.MainCount; ++s1) {
    const auto& row = got.ReactionTable.ProductsOf(s1);
    const auto& want_row = want.ReactionTable.ProductsOf(s1);
    ASSERT_EQ(row.size(), want_row.size()) << "row " << s1;
    for (size_t i = 0; i < row.size(); ++i) {
      ASSERT_EQ(row[i].index, want_row[i].index) << "row " << s1;
      const int p = row[i].index;
      for (int pair = 1; pair <= got.ReactionTable.pair_count(); ++pair) {
        if (got.ReactionTable.Pair(s1, p, pair) !=
            want.ReactionTable.Pair(s1, p, pair)) {
          ++differing_cells;
          ADD_FAILURE() << "cell " << s1 << "," << p << " pair " << pair;
          break;
        }
      }
      if (differing_cells > 5) return;
    }
  }
}

void ExpectLoadsAsOneByOne(const fs::path& folder) {
  KnowledgeBase at_once;
  at_once.Folder = folder;
  LoadKnowledgeBase(at_once);
  KnowledgeBase one_by_one;
  one_by_one.Folder = folder;
  LoadOneByOne(one_by_one);
  ExpectSameBase(at_once, one_by_one);
  // The rows and columns list the same cells.
  for (int p = 1; p <= at_once.MainCount; ++p) {
    ASSERT_EQ(at_once.ReactionTable.FirstSubstratesOf(p).size(),
              one_by_one.ReactionTable.FirstSubstratesOf(p).size());
  }
}

TEST(LoadAtOnceTest, GeneratedBasesLoadAsOneByOne) {
  testing_support::TempFolder limits;
  limit_base::GenerateBase(limits.path());
  ExpectLoadsAsOneByOne(limits.path());

  // Hubs in many methods, cells filled up to their last pair; cells
  // enough for the exchange to be worked out in several parts.
  testing_support::TempFolder large;
  limit_base::LargeShape shape;
  shape.records = 12000;
  shape.substances = 2000;
  shape.methods_per_cell = 4;
  limit_base::GenerateLargeBase(large.path(), shape);
  ExpectLoadsAsOneByOne(large.path());
}

// A small base with what the batch must get right: an exchange found
// present by an equal text under another number, a second substrate that is
// the first substrate or the product, a reagent, a name listed twice, texts
// beyond ASCII (code page 437, decoded), a record whose names are missing,
// and a record repeated (which is loaded one by one).
TEST(LoadAtOnceTest, SmallBasesLoadAsOneByOne) {
  const std::string config =
      "Maksymalna liczba surowcow glownych,8\r\n"
      "Maksymalna liczba surowcow pomocniczych,2\r\n"
      "Maksymalna liczba opisow,20\r\n"
      "Maksymalna liczba metod,4\r\n"
      "Baza reakcji,baza.txt\r\nSurowce,surowce.txt\r\nListing,T\r\n";
  const std::string lists =
      "A\r\nB\r\nC\r\nD\r\n\x82ter\r\nkoniecsurowcowglownych\r\n"
      "R\r\nkoniecpomocniczych\r\n";
  const std::string records =
      "A,B,C,x\r\n\xDB\r\n"
      "C,B,A,x\r\n\xDB\r\n"
      "A,B,A,sam ze soba\r\n\xDB\r\n"
      "A,B,B,z produktem\r\n\xDB\r\n"
      "D,C,R,z odczynnikiem\r\n\xDB\r\n"
      "\x82ter,A,D,ogrzewanie w 100\xF8\r\n\xDB\r\n"
      "A,C,nieznany,brak nazwy\r\n\xDB\r\n"
      "D,A,\x82ter,x\r\n\xDB\r\n";
  struct Variant {
    const char* what;
    std::string lists;
    std::string records;
  };
  const Variant variants[] = {
      {"stored at once", lists, records},
      {"a name listed twice: the exchange goes one by one",
       "A\r\nB\r\nC\r\nD\r\n\x82ter\r\nB\r\nkoniecsurowcowglownych\r\n"
       "R\r\nkoniecpomocniczych\r\n",
       records},
      {"a record repeated: the base goes one by one", lists,
       records + "A,B,C,x\r\n\xDB\r\n"},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    testing_support::TempFolder folder;
    folder.Write("CONFIG.SYN", config);
    folder.Write("surowce.txt", v.lists);
    folder.Write("baza.txt", v.records);
    ExpectLoadsAsOneByOne(folder.path());
  }
}

}  // namespace
}  // namespace kompendium
