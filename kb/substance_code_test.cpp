// The substance code rule beyond the 16-bit limits: auxiliary codes lie above
// every main code whatever MaxMain is, and a base within 9999 main
// substances keeps the codes 10000 + k.
#include <gtest/gtest.h>

#include <string>

#include "kb/kb_error.h"
#include "kb/kb_test_support.h"
#include "kb/knowledge_base.h"
#include "kb/load_knowledge_base.h"
#include "kb/table_memory.h"

namespace kompendium {
namespace {

using testing_support::TempFolder;

TEST(SubstanceCodeTest, AuxiliaryOffsetLiesAboveTheLargestMainCode) {
  const struct {
    int64_t max_main;
    int32_t aux_base;
  } cases[] = {{0, 10000},
               {1, 10000},
               {9999, 10000},
               {10000, 100000},
               {99999, 100000},
               {300000, 1000000},
               {999999999, 1000000000}};
  for (const auto& c : cases) {
    EXPECT_EQ(AuxBaseFor(c.max_main), c.aux_base) << c.max_main;
  }
}

// A base of 12000 main names: main code 10001, an auxiliary code in the
// 16-bit scheme, is a main substance here; it is exchanged by the reverse
// augmentation and named from MainNames, while the auxiliary reagent gets
// code 100001 and stays single.
TEST(SubstanceCodeTest, MainCodesAbove9999AreMainSubstances) {
  TempFolder folder;
  folder.Write("CONFIG.SYN",
               "a,12000\r\nb,3\r\nc,10\r\nd,2\r\ne,baza.txt\r\nf,lista.txt\r\n"
               "g,T\r\n");
  std::string lists;
  for (int i = 1; i <= 12000; ++i) lists += "m" + std::to_string(i) + "\r\n";
  lists += "koniecsurowcowglownych\r\nodczynnik\r\nkoniecpomocniczych\r\n";
  folder.Write("lista.txt", lists);
  folder.Write("baza.txt",
               "m11000,m12000,m10001\r\nglowny\r\n\r\n"
               "m11000,m12000,odczynnik\r\npomocniczy\r\n\r\n");
  KnowledgeBase kb;
  kb.Folder = folder.path();
  LoadKnowledgeBase(kb);

  EXPECT_EQ(kb.AuxBase, 100000);
  EXPECT_FALSE(kb.IsAux(12000));
  EXPECT_TRUE(kb.IsAux(100001));
  EXPECT_EQ(kb.NameOfCode(10001), "m10001");
  EXPECT_EQ(kb.NameOfCode(100001), "odczynnik");
  EXPECT_EQ(kb.NameOfCode(100000), "");
  const SparseReactionTable& r = kb.ReactionTable;
  EXPECT_EQ(r.Pair(11000, 12000, 1), (MethodPair{10001, 1}));
  EXPECT_EQ(r.Pair(11000, 12000, 2), (MethodPair{100001, 2}));
  EXPECT_EQ(r.Pair(10001, 12000, 1), (MethodPair{11000, 1}));
  EXPECT_EQ(r.Pair(10001, 12000, 2), MethodPair{});
  EXPECT_EQ(kb.TotalMethodCount, 3);
  EXPECT_EQ(kb.ProductCounts[12000], 3);
}

TEST(TableMemoryTest, AConfigurationThatCannotFitIsRefusedNamingTheValue) {
  KnowledgeBase kb;
  kb.MaxMain = 1000;
  kb.MaxAux = 100;
  kb.MaxDescriptions = 4000;
  kb.MaxSlots = 40;
  const int64_t need = TableBytesAtLeast(kb);
  EXPECT_EQ(need, 1001 * BytesPerMainSubstance() +
                      101 * BytesPerAuxSubstance() +
                      4001 * BytesPerDescription());
  // Enough room, or room not known: accepted; no room left: refused.
  for (int64_t room : {need, need * 100, int64_t{-1}}) {
    EXPECT_NO_THROW(CheckTablesFit(kb, room)) << room;
  }
  EXPECT_THROW(CheckTablesFit(kb, 0), KbError);

  // The largest share names its item and what it takes.
  const struct {
    int32_t max_main, max_aux, max_descriptions;
    std::string item, value;
  } cases[] = {
      {300000000, 100, 4000,
       "Plik *CONFIG.SYN*, pozycja 2 (liczba surowcow_glownych/produktow):",
       "*300000000* wymaga " +
           std::to_string(
               (300000001 * BytesPerMainSubstance() + (1 << 20) - 1) >> 20) +
           " MB."},
      {1000, 900000000, 4000,
       "Plik *CONFIG.SYN*, pozycja 4 (liczba surowcow_pomocniczych):",
       "*900000000* wymaga " +
           std::to_string(
               (900000001 * BytesPerAuxSubstance() + (1 << 20) - 1) >> 20) +
           " MB."},
      {1000, 100, 2000000000,
       "Plik *CONFIG.SYN*, pozycja 6 (liczba opisow reakcji):",
       "*2000000000* wymaga " +
           std::to_string(
               (2000000001 * BytesPerDescription() + (1 << 20) - 1) >> 20) +
           " MB."},
  };
  for (const auto& c : cases) {
    kb.MaxMain = c.max_main;
    kb.MaxAux = c.max_aux;
    kb.MaxDescriptions = c.max_descriptions;
    const int64_t room = int64_t{8} << 30;  // 8 GB
    try {
      CheckTablesFit(kb, room);
      ADD_FAILURE() << c.value << " was accepted";
    } catch (const KbError& e) {
      ASSERT_EQ(e.lines.size(), 3u);
      EXPECT_EQ(
          e.lines[0],
          "Za malo pamieci na tablice bazy wiedzy: potrzeba co najmniej " +
              std::to_string((TableBytesAtLeast(kb) + (1 << 20) - 1) >> 20) +
              " MB, wolne 8192 MB.");
      EXPECT_EQ(e.lines[1], c.item);
      EXPECT_EQ(e.lines[2], c.value);
    }
  }
  // A need just above the memory free is shown above it.
  kb.MaxMain = 1000;
  kb.MaxAux = 100;
  kb.MaxDescriptions = 4000;
  const int64_t just_above = TableBytesAtLeast(kb);
  try {
    CheckTablesFit(kb, just_above - 1);
    ADD_FAILURE() << "accepted";
  } catch (const KbError& e) {
    EXPECT_EQ(e.lines.at(0),
              "Za malo pamieci na tablice bazy wiedzy: potrzeba co najmniej " +
                  std::to_string((just_above + (1 << 20) - 1) >> 20) +
                  " MB, wolne " + std::to_string((just_above - 1) >> 20) +
                  " MB.");
    EXPECT_NE((just_above + (1 << 20) - 1) >> 20, (just_above - 1) >> 20);
  }
}

}  // namespace
}  // namespace kompendium
