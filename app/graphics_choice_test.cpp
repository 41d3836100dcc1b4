/*
 * Checks the command line parser, the choice of protocol and the wrapping of image sequences
 * without a terminal: arguments, hints and probe answers are built by hand. The multiplexer test
 * undoes the wrapping itself and compares the result with the output made without a multiplexer,
 * so it does not depend on the exact bytes of an image.
 */
#include "app/graphics_choice.h"

#include <gtest/gtest.h>

namespace kompendium {
namespace {

TEST(GraphicsChoiceTest, CommandLine) {
  EXPECT_FALSE(ParseCommandLine({}).graphics.has_value());
  EXPECT_FALSE(ParseCommandLine({}).help);
  EXPECT_TRUE(ParseCommandLine({}).error.empty());
  EXPECT_FALSE(ParseCommandLine({"--graphics=auto"}).graphics.has_value());
  // Comparing an optional with a plain value succeeds only when the optional is set, so this also
  // tells an explicit none from the empty field of auto.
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
  // The option after the folder shows that only one argument is taken as the value.
  EXPECT_EQ(ParseCommandLine({"--base", "dir", "--graphics=none"}).base, "dir");
  EXPECT_EQ(ParseCommandLine({"--base=dir"}).base, "dir");
  EXPECT_FALSE(ParseCommandLine({"--base"}).error.empty());
  EXPECT_NE(HelpText().find("--graphics=auto|none|sixel|kitty|iterm2"),
            std::string::npos);
  EXPECT_FALSE(ParseCommandLine({}).transcript.has_value());
  EXPECT_EQ(
      ParseCommandLine({"--transcript", "a.txt", "--graphics=none"}).transcript,
      "a.txt");
  EXPECT_EQ(ParseCommandLine({"--transcript=b.txt"}).transcript, "b.txt");
  // The message is compared in full because of the third case: its empty file name is an argument
  // of its own, and parsing on would replace the message with one about an unknown argument.
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{
           {"--transcript"}, {"--transcript="}, {"--transcript", ""}}) {
    EXPECT_EQ(ParseCommandLine(bad).error, "--transcript needs a file name");
  }
}

TEST(GraphicsChoiceTest, EscapeDelayOnTheCommandLine) {
  EXPECT_FALSE(ParseCommandLine({}).esc_delay_ms.has_value());
  EXPECT_EQ(ParseCommandLine({"--esc-delay", "300"}).esc_delay_ms, 300);
  // Zero is a valid delay and must stay distinct from an option that was not given.
  EXPECT_EQ(ParseCommandLine({"--esc-delay=0"}).esc_delay_ms, 0);
  // One case for each way to fail: no value, a sign, a character that is no digit, and a number of
  // five digits above the limit of 10000.
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"--esc-delay"},
                                             {"--esc-delay", "-5"},
                                             {"--esc-delay=1e3"},
                                             {"--esc-delay", "20000"}}) {
    EXPECT_FALSE(ParseCommandLine(bad).error.empty()) << bad.back();
  }
  EXPECT_EQ(ParseCommandLine({"--esc-delay", "50", "--graphics=none"}).graphics,
            PixelProtocol::kNone);
}

TEST(GraphicsChoiceTest, ProtocolFollowsTheProbe) {
  // All three sets of answers have device_attributes set, as from a terminal that replied; they
  // differ only in the picture support reported. ChooseProtocol does not read that field, so plain
  // leads to kNone unless the terminal's name decides.
  ProbeAnswers sixel;
  sixel.device_attributes = sixel.sixel = true;
  ProbeAnswers image;
  image.device_attributes = image.image_protocol = true;
  ProbeAnswers plain;
  plain.device_attributes = true;
  TerminalHints xterm{"xterm-256color", "", "", false, false};
  TerminalHints iterm{"xterm-256color", "iTerm.app", "", false, false};
  TerminalHints tmux{"tmux-256color", "tmux", "", true, false};
  TerminalHints screen{"screen.xterm-256color", "", "", false, true};

  struct Case {
    const char* name;
    TerminalHints hints;
    ProbeAnswers answers;
    PixelProtocol want;
  };
  // The last two rows pair a multiplexer with a sixel answer, to show that the multiplexer
  // outweighs it.
  const std::vector<Case> cases = {
      {"sixel", xterm, sixel, PixelProtocol::kSixel},
      {"image protocol", xterm, image, PixelProtocol::kKitty},
      {"iTerm2 by name", iterm, plain, PixelProtocol::kIterm2},
      {"nothing", xterm, plain, PixelProtocol::kNone},
      {"tmux: text", tmux, sixel, PixelProtocol::kNone},
      {"screen: text", screen, sixel, PixelProtocol::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseProtocol(c.hints, c.answers), c.want) << c.name;
  }
  EXPECT_FALSE(ShouldProbe({"linux", "", "", false, false}));
  EXPECT_TRUE(ShouldProbe(xterm));
  EXPECT_FALSE(ShouldProbe(tmux)) << "auto inside tmux asks nothing";
  EXPECT_TRUE(ShouldProbe(tmux, true)) << "a pixel mode still wants sizes";
  EXPECT_FALSE(ProbeAsksForImages(tmux));
  EXPECT_FALSE(ProbeAsksForImages(screen));
  EXPECT_TRUE(ProbeAsksForImages(xterm));
}

// Both wrappings must carry the sequence unchanged. The same image and size go into each pair of
// calls, so the bytes can be compared directly.
TEST(GraphicsChoiceTest, PixelModeInsideAMultiplexerIsPassedThrough) {
  Framebuffer fb(2, 2);
  const RgbImage image = FramebufferImage(fb);
  const std::string plain =
      MakePixelOutput(PixelProtocol::kKitty)->ShowImage(image, 80, 25);
  const std::string tmux =
      MakePixelOutput(PixelProtocol::kKitty, Multiplexer::kTmux)
          ->ShowImage(image, 80, 25);
  ASSERT_EQ(tmux.rfind("\x1bPtmux;\x1b\x1b_G", 0), 0u) << "ESC doubled";
  EXPECT_EQ(tmux.substr(tmux.size() - 2), "\x1b\\");
  // Cuts off the wrapper: seven bytes in front (ESC, P and "tmux;") and two at the end (ESC and
  // backslash), nine together.
  std::string unwrapped = tmux.substr(7, tmux.size() - 9);
  // Halves the doubled ESCs. Each search starts at the beginning again, so a longer run would
  // shrink to a single ESC; the comparison therefore relies on the plain sequence having no two
  // ESCs in a row.
  for (size_t at; (at = unwrapped.find("\x1b\x1b")) != std::string::npos;) {
    unwrapped.erase(at, 1);
  }
  EXPECT_EQ(unwrapped, plain);

  const std::string screen =
      MakePixelOutput(PixelProtocol::kSixel, Multiplexer::kScreen)
          ->ShowImage(image, 80, 25);
  const std::string inner =
      MakePixelOutput(PixelProtocol::kSixel)->ShowImage(image, 80, 25);
  // Pieces "ESC P ... ESC \", none longer than 512 bytes, none with an ESC
  // inside but at its end; put together they are the sequence.
  std::string joined;
  // Each pass takes one piece and moves behind its terminator. The checks on the start and the end
  // are ASSERTs because the offsets computed after them would be meaningless if they failed.
  for (size_t at = 0; at < screen.size();) {
    ASSERT_EQ(screen.compare(at, 2, "\x1bP"), 0) << at;
    // The sequence's own ESC backslash must be split between two pieces, or the search would stop
    // at it. With the ESC last in a piece, the bytes read ESC ESC backslash; the match begins at
    // the second ESC and the first stays in the piece.
    const size_t end = screen.find("\x1b\\", at + 2);
    ASSERT_NE(end, std::string::npos);
    const std::string piece = screen.substr(at + 2, end - at - 2);
    EXPECT_LE(piece.size(), 512u);
    EXPECT_EQ(piece.substr(0, piece.size() - 1).find('\x1b'),
              std::string::npos);
    joined += piece;
    at = end + 2;
  }
  EXPECT_EQ(joined, inner);
}

}  // namespace
}  // namespace kompendium
