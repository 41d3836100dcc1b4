#include "platform/terminal_safe_text.h"

#include <gtest/gtest.h>

namespace kompendium {
namespace {

TEST(TerminalSafeTextTest, ControlsAreShownOrEscapedAndTheRestKept) {
  const struct {
    std::string text, shown, json;
  } cases[] = {
      {"a\tb\nc", "a\tb\nc", "a\tb\nc"},  // the formats' own controls
      {"\x1b[2J\a", "?[2J?", "\\u001b[2J\\u0007"},
      {"del\x7f", "del?", "del\\u007f"},
      {"c1\xc2\x85\xc2\x9f", "c1??", "c1\\u0085\\u009f"},
      // Letters whose UTF-8 begins with C2 too, and other letters, stay.
      {"\xc2\xa0\xc2\xb0 \xc5\xbc\xc3\xb3\xc5\x82\xc4\x87",
       "\xc2\xa0\xc2\xb0 \xc5\xbc\xc3\xb3\xc5\x82\xc4\x87",
       "\xc2\xa0\xc2\xb0 \xc5\xbc\xc3\xb3\xc5\x82\xc4\x87"},
      {"end\xc2", "end\xc2", "end\xc2"},  // a cut character is no control
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TerminalSafeText(c.text), c.shown) << c.text;
    EXPECT_EQ(TerminalSafeJson(c.text), c.json) << c.text;
  }
}

}  // namespace
}  // namespace kompendium
