// The generated base at the format's limits (tests/limit_base.h, the one the
// benchmarks time) loads whole and without a single report: every name,
// every record and every exchanged pair fits.
#include <gtest/gtest.h>

#include "kb/kb_test_support.h"
#include "platform/headless_console.h"
#include "tests/limit_base.h"

namespace kompendium {
namespace {

TEST(LimitBaseLoadTest, LoadsEveryNameAndRecordWithoutAReport) {
  namespace base = limit_base;
  KnowledgeBase kb;
  HeadlessConsole io;  // no keys: a report's key wait would end the script
  base::LoadGeneratedBase(kb, io);

  EXPECT_EQ(kb.MainCount, base::kMainNames);
  EXPECT_EQ(kb.AuxCount, base::kAuxNames);
  EXPECT_EQ(kb.BaseMethodCount, base::kRecords);
  EXPECT_EQ(kb.TotalMethodCount, kb.BaseMethodCount + kb.ExchangeCount);
  EXPECT_EQ(testing_support::Shown(io.screen().Dump()),
            "Przeczytano 9999  substratow / produktow organicznych.\n"
            "Przeczytano 22767  surowcow pomocniczych.\n"
            "Dodano  " +
                std::to_string(kb.ExchangeCount) +
                "  metod poprzez zamiane substratow miejscami.");

  // Every stored pair is counted once, by its first substrate and by its
  // product.
  long substrate_total = 0, product_total = 0;
  for (int32_t n : kb.SubstrateCounts) substrate_total += n;
  for (int32_t n : kb.ProductCounts) product_total += n;
  EXPECT_EQ(substrate_total, kb.TotalMethodCount);
  EXPECT_EQ(product_total, kb.TotalMethodCount);
}

}  // namespace
}  // namespace kompendium
