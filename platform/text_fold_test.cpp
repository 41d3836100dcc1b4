#include "platform/text_fold.h"

#include <gtest/gtest.h>

namespace kompendium {
namespace {

TEST(TextFoldTest, FoldsCaseAndDiacriticsIncludingStrokedLetters) {
  struct Case {
    const char* text;
    const char* folded;
  };
  const Case cases[] = {
      {"Żółć", "zolc"},
      {"ŁÓDŹ", "lodz"},
      {"Ångström", "angstrom"},
      {"Ἀθῆναι", "αθηναι"},  // Greek: breathing, accent and case
      {"Straße", "strasse"},
      {"N,N-dimetyloanilina", "n,n-dimetyloanilina"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FoldForFind(c.text), c.folded) << c.text;
  }
}

TEST(TextFoldTest, ReadsBytesThatAreNoUtf8AsTheScreensCodePage) {
  // 0x82 is e acute in code page 437, 0xDB the full block.
  EXPECT_EQ(DataTextToUtf8("caf\x82"), "café");
  EXPECT_EQ(DataTextToUtf8("\xDB"), "█");
  EXPECT_EQ(DataTextToUtf8("żółć"), "żółć");
  EXPECT_EQ(FoldForFind("CAF\x90"), "cafe");  // 0x90: E acute
  EXPECT_TRUE(FoldedContains("kwas SALICYLOWY", FoldForFind("Salicyl")));
  EXPECT_FALSE(
      FoldedContains("kwas salicylowy", FoldForFind("salicylowy kwas")));
}

}  // namespace
}  // namespace kompendium
