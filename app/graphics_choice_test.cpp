#include "app/graphics_choice.h"

#include <gtest/gtest.h>

namespace kompendium {
namespace {

TEST(GraphicsChoiceTest, CommandLine) {
  EXPECT_FALSE(ParseCommandLine({}).graphics.has_value());
  EXPECT_FALSE(ParseCommandLine({}).help);
  EXPECT_TRUE(ParseCommandLine({}).error.empty());
  EXPECT_FALSE(ParseCommandLine({"--graphics=auto"}).graphics.has_value());
  EXPECT_EQ(ParseCommandLine({"--graphics=none"}).graphics,
            PixelProtocol::kNone);
  EXPECT_EQ(ParseCommandLine({"--graphics=sixel"}).graphics,
            PixelProtocol::kSixel);
  EXPECT_EQ(ParseCommandLine({"--graphics=kitty"}).graphics,
            PixelProtocol::kKitty);
  EXPECT_EQ(ParseCommandLine({"--graphics=iterm2"}).graphics,
            PixelProtocol::kIterm2);
  EXPECT_TRUE(ParseCommandLine({"--help"}).help);
  EXPECT_FALSE(ParseCommandLine({"--graphics=vga"}).error.empty());
  EXPECT_FALSE(ParseCommandLine({"plik"}).error.empty());
  EXPECT_NE(HelpText().find("--graphics=auto|none|sixel|kitty|iterm2"),
            std::string::npos);
}

TEST(GraphicsChoiceTest, ProtocolFollowsTheProbe) {
  const PixelArea room{1280, 800};
  const PixelArea small{640, 400};
  ProbeAnswers sixel;
  sixel.device_attributes = sixel.sixel = true;
  ProbeAnswers image;
  image.device_attributes = image.image_protocol = true;
  ProbeAnswers plain;
  plain.device_attributes = true;
  TerminalHints xterm{"xterm-256color", "", "", false};
  TerminalHints iterm{"xterm-256color", "iTerm.app", "", false};
  TerminalHints tmux{"tmux-256color", "tmux", "", true};

  struct Case {
    const char* name;
    TerminalHints hints;
    ProbeAnswers answers;
    PixelArea area;
    PixelProtocol want;
  };
  const std::vector<Case> cases = {
      {"sixel", xterm, sixel, room, PixelProtocol::kSixel},
      {"image protocol", xterm, image, room, PixelProtocol::kKitty},
      {"iTerm2 by name", iterm, plain, room, PixelProtocol::kIterm2},
      {"nothing", xterm, plain, room, PixelProtocol::kNone},
      {"too little room", xterm, sixel, small, PixelProtocol::kNone},
      {"tmux without sixel", tmux, image, room, PixelProtocol::kNone},
      {"tmux reporting sixel", tmux, sixel, room, PixelProtocol::kSixel},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseProtocol(c.hints, c.answers, c.area), c.want) << c.name;
  }
  EXPECT_FALSE(ShouldProbe({"linux", "", "", false}));
  EXPECT_TRUE(ShouldProbe(xterm));
}

}  // namespace
}  // namespace kompendium
