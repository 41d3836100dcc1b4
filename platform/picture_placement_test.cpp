// The graphics screen's image on a terminal of 80x25 cells at the pixel
// sizes of common windows, in each of the three image forms: the console's
// bytes go to a terminal emulator (for the cells) and the image in them is
// decoded (for its size). The image covers the 80x25 cells exactly, in
// black (a sixel image the first 24 rows in whole bands of six pixels, so
// that the terminal does not scroll after it), and the frame inside it
// fills them as far as the 4:3 aspect allows without passing them. Below
// 80x25 cells no image is sent.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/iterm2_output.h"
#include "platform/kitty_output.h"
#include "platform/sixel_output.h"
#include "platform/terminal_console.h"
#include "platform/test_image_decode.h"
#include "platform/test_pty.h"
#include "platform/test_vterm.h"

namespace kompendium {
namespace {

enum class Form { kSixel, kKitty, kIterm2 };

std::unique_ptr<PixelOutput> OutputFor(Form form) {
  switch (form) {
    case Form::kSixel:
      return std::make_unique<SixelOutput>();
    case Form::kKitty:
      return std::make_unique<KittyOutput>();
    case Form::kIterm2:
      return std::make_unique<Iterm2Output>();
  }
  return nullptr;
}

const char* Name(Form form) {
  switch (form) {
    case Form::kSixel:
      return "sixel";
    case Form::kKitty:
      return "kitty";
    case Form::kIterm2:
      return "iterm2";
  }
  return "";
}

// The image sent, decoded, and the cells it is placed over (0 where the
// form gives its size in pixels only).
struct SentImage {
  bool found = false;
  DecodedImage image;
  int cols = 0;
  int rows = 0;
};

std::string Between(const std::string& text, std::string_view from,
                    std::string_view to, size_t* at) {
  const size_t begin = text.find(from, *at);
  if (begin == std::string::npos) return {};
  const size_t end = text.find(to, begin + from.size());
  if (end == std::string::npos) return {};
  *at = end + to.size();
  return text.substr(begin + from.size(), end - begin - from.size());
}

int Number(const std::string& keys, const std::string& name) {
  const size_t at = keys.find(name);
  return at == std::string::npos ? 0
                                 : std::atoi(keys.c_str() + at + name.size());
}

SentImage FindImage(Form form, const std::string& out) {
  SentImage sent;
  switch (form) {
    case Form::kSixel: {
      const size_t begin = out.find("\x1bP");
      if (begin == std::string::npos) return sent;
      const size_t end = out.find("\x1b\\", begin);
      sent.image = DecodeSixel(out.substr(begin, end + 2 - begin));
      break;
    }
    case Form::kKitty: {
      std::string payload;
      size_t at = 0;
      std::string chunk;
      bool first = true;
      while (!(chunk = Between(out, "\x1b_G", "\x1b\\", &at)).empty()) {
        const size_t semi = chunk.find(';');
        if (semi == std::string::npos) continue;  // a command without data
        const std::string keys = chunk.substr(0, semi);
        if (first) {
          sent.cols = Number(keys, "c=");
          sent.rows = Number(keys, "r=");
          first = false;
        }
        payload += chunk.substr(semi + 1);
      }
      if (payload.empty()) return sent;
      sent.image = DecodePng(DecodeBase64(payload));
      break;
    }
    case Form::kIterm2: {
      size_t at = 0;
      const std::string body = Between(out, "\x1b]1337;File=", "\a", &at);
      if (body.empty()) return sent;
      const size_t colon = body.find(':');
      const std::string args = ";" + body.substr(0, colon);
      sent.cols = Number(args, ";width=");
      sent.rows = Number(args, ";height=");
      sent.image = DecodePng(DecodeBase64(body.substr(colon + 1)));
      break;
    }
  }
  sent.found = sent.image.width > 0;
  return sent;
}

// The white frame's extent within the decoded image: the columns and rows
// that hold a pixel brighter than mid grey.
struct Extent {
  int width = 0;
  int height = 0;
};
Extent WhiteExtent(const DecodedImage& img) {
  Extent e;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const Rgb8& p = img.pixels[static_cast<size_t>(y) * img.width + x];
      if (p.r > 128 && p.g > 128 && p.b > 128) {
        e.width = std::max(e.width, x + 1);
        e.height = std::max(e.height, y + 1);
      }
    }
  }
  return e;
}

// What a console on `pty` sends for a graphics screen of white pixels.
std::string WhiteScreenBytes(Pty& pty, Form form) {
  TerminalConsole::Options options;
  options.in_fd = options.out_fd = pty.terminal();
  options.env = TerminalEnv{};
  options.env.silent = true;
  options.handle_signals = false;
  TerminalConsole io(options);
  io.SetPixelOutput(OutputFor(form));
  io.display().SetMode(VideoMode::kVga640x480);
  io.display().fb.Clear(15);
  return pty.OutputOf([&] { io.Refresh(); });
}

TEST(PicturePlacementTest, ImageFillsTheTextAreaInEveryForm) {
  struct Area {
    int width_px, height_px;
    int frame_w, frame_h;  // the frame inside, as large as 4:3 allows
    int sixel_w, sixel_h;  // the same within 24 rows in whole bands
  };
  const std::vector<Area> areas = {
      {640, 450, 600, 450, 576, 432},        // cells of 8x18
      {640, 480, 633, 474, 608, 456},        // 8x19
      {800, 600, 800, 600, 768, 576},        // 10x24
      {1280, 800, 1066, 799, 1024, 768},     // 16x32
      {1920, 1080, 1433, 1074, 1376, 1032},  // 24x43
  };
  for (Form form : {Form::kSixel, Form::kKitty, Form::kIterm2}) {
    for (const Area& area : areas) {
      SCOPED_TRACE(std::string(Name(form)) + " " +
                   std::to_string(area.width_px) + "x" +
                   std::to_string(area.height_px));
      Pty pty(80, 25, area.width_px, area.height_px);
      const std::string out = WhiteScreenBytes(pty, form);

      const SentImage sent = FindImage(form, out);
      ASSERT_TRUE(sent.found);
      // The cells are 80x25 of width / 80 by height / 25 pixels.
      const int cell_w = area.width_px / 80;
      const int cell_h = area.height_px / 25;
      const bool sixel = form == Form::kSixel;
      EXPECT_EQ(sent.image.width, 80 * cell_w);
      EXPECT_EQ(sent.image.height, sixel ? 24 * cell_h / 6 * 6 : 25 * cell_h);
      if (!sixel) {
        EXPECT_EQ(sent.cols, 80);
        EXPECT_EQ(sent.rows, 25);
      }
      const Extent white = WhiteExtent(sent.image);
      EXPECT_EQ(white.width, sixel ? area.sixel_w : area.frame_w);
      EXPECT_EQ(white.height, sixel ? area.sixel_h : area.frame_h);
      // Around the frame the image is black, not the terminal's background.
      const Rgb8& corner = sent.image.pixels.back();
      EXPECT_EQ(
          corner.r + corner.g + corner.b,
          white.width == sent.image.width && white.height == sent.image.height
              ? 3 * 255
              : 0);

      TestTerminal term(25, 80);
      term.Feed(out);
      EXPECT_EQ(term.BgRgb(25, 80), (TestTerminal::Rgb{0, 0, 0}))
          << "the cells under the image are black";
      EXPECT_EQ(term.BgRgb(1, 1), (TestTerminal::Rgb{0, 0, 0}));
      EXPECT_FALSE(term.cursor_visible());
      EXPECT_EQ(term.CursorRow(), 1);
      EXPECT_EQ(term.CursorCol(), 1);
    }
  }
}

TEST(PicturePlacementTest, BelowEightyByTwentyFiveCellsNoImage) {
  for (Form form : {Form::kSixel, Form::kKitty, Form::kIterm2}) {
    Pty pty(80, 24, 1920, 1040);
    const std::string out = WhiteScreenBytes(pty, form);
    EXPECT_FALSE(FindImage(form, out).found) << Name(form);
    TestTerminal term(24, 80);
    term.Feed(out);
    EXPECT_EQ(term.RowUtf8(2, 10), "Okno 80x24") << Name(form);
  }
}

}  // namespace
}  // namespace kompendium
