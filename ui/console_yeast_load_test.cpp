// Loads the bundled example base (the yeast metabolic network) the way
// start-up does and checks that it loads whole and without a report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "kb/configuration.h"
#include "kb/kb_test_support.h"
#include "kb/reaction_base.h"
#include "kb/reverse_augmentation.h"
#include "kb/substance_lists.h"
#include "platform/headless_console.h"
#include "ui/console_loading.h"

namespace kompendium {
namespace {

TEST(YeastLoadTest, LoadsEveryRecordWithoutAReport) {
  KnowledgeBase kb;
  kb.Folder = testing_support::SourcePath("data/examples/yeast");
  HeadlessConsole io;  // no keys: a key wait would end the session
  ReadConfiguration(kb, io);
  EXPECT_EQ(kb.MaxMain, 1400);
  EXPECT_EQ(kb.MaxSlots, 80);
  kb.CreateTables();
  LoadSubstanceLists(kb, io);
  LoadReactionBase(kb, io);
  kb.BaseMethodCount = kb.DescriptionCount;
  ReverseAugmentation(kb, io);

  EXPECT_EQ(kb.MainCount, 1304);
  EXPECT_EQ(kb.AuxCount, 56);
  EXPECT_EQ(kb.BaseMethodCount, 3932);
  EXPECT_EQ(kb.ExchangeCount, 2215);
  EXPECT_EQ(kb.TotalMethodCount, 3932 + 2215);
  EXPECT_EQ(testing_support::Shown(io.screen().Dump()),
            "Przeczytano 1304  substratow / produktow organicznych.\n"
            "Przeczytano 56  surowcow pomocniczych.\n"
            "Dodano  2215  metod poprzez zamiane substratow miejscami.");

  // Every pair is counted once in the counters, and the fullest cell stays
  // well inside the configured 40 methods.
  long pairs = 0;
  int fullest = 0;
  kb.ReactionTable.ForEachCell([&](int, int, int32_t cell) {
    int methods = 0;
    for ([[maybe_unused]] const NumberedPair& n :
         kb.ReactionTable.Pairs(cell, PairWalk::kFilled)) {
      ++methods;
    }
    pairs += methods;
    fullest = std::max(fullest, methods);
  });
  EXPECT_EQ(pairs, kb.TotalMethodCount);
  EXPECT_EQ(fullest, 33);
  long substrate_total = 0;
  for (int32_t n : kb.SubstrateCounts) substrate_total += n;
  EXPECT_EQ(substrate_total, kb.TotalMethodCount);
}

}  // namespace
}  // namespace kompendium
