#include "sbml/base_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_encoding.h"

namespace kompendium::sbml {
namespace {

// A model's names beyond ASCII put the whole reaction base into UTF-8, so
// the loader reads it back with the names of the (UTF-8) substance list;
// an ASCII model keeps the code page 437 separator byte.
TEST(BaseFilesTest, ReactionBaseInUtf8OnlyWhenAModelTextNeedsIt) {
  const std::vector<Method> ascii = {{"glukoza", "pirogronian", "NAD", "gl"}};
  EXPECT_EQ(ReactionBaseText(ascii),
            "\"glukoza\",\"pirogronian\",\"NAD\"\r\n\"gl\"\r\n\xDB\r\n");
  const std::vector<Method> greek = {
      {"glukoza", "pirogronian", "NAD", "gl"},
      {"\xCE\xB1-D-glukoza", "glukoza", "ATP", "izomeraza"}};
  const std::string text = ReactionBaseText(greek);
  EXPECT_EQ(text,
            "\"glukoza\",\"pirogronian\",\"NAD\"\r\n\"gl\"\r\n█\r\n"
            "\"α-D-glukoza\",\"glukoza\",\"ATP\"\r\n\"izomeraza\"\r\n█\r\n");
  EXPECT_EQ(CheckFileText(text, std::nullopt).encoding, TextEncoding::kUtf8);
}

}  // namespace
}  // namespace kompendium::sbml
