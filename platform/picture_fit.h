// How a graphics screen's frame (640x480, or 640x350, both shown at the
// display's 4:3 aspect) is fitted into the terminal's pixels: the text area
// of the 80x25 cells at the top left that the program uses, learnt from the
// cell size. The image sent to the terminal covers that whole area in black,
// with the frame scaled into its top-left corner as large as the aspect
// allows, by area averaging: each pixel is the mean of the frame's pixels it
// covers, so a shrunk frame keeps thin lines as shades, and a frame grown by
// a whole-number factor shows each of its pixels as a block of equal pixels
// (glyphs stay sharp; only a fractional rest blends the blocks' edges).
// Nothing passes the area.
#ifndef KOMPENDIUM_PLATFORM_PICTURE_FIT_H_
#define KOMPENDIUM_PLATFORM_PICTURE_FIT_H_

#include <cstdint>
#include <vector>

#include "platform/framebuffer.h"

namespace kompendium {

// The cell size assumed where the terminal tells none.
inline constexpr int kDefaultCellWidthPx = 8;
inline constexpr int kDefaultCellHeightPx = 16;

struct CellPixels {
  int width_px = kDefaultCellWidthPx;
  int height_px = kDefaultCellHeightPx;
  bool operator==(const CellPixels&) const = default;
};

// The cell size: from the window's pixel size over its cells where the system
// knows it, else the size the terminal reported (0 where it did not), else
// the default cell.
CellPixels CellSizeFor(int cols, int rows, int window_width_px,
                       int window_height_px, CellPixels reported);

struct FrameFit {
  int width_px = 0;  // the frame as shown
  int height_px = 0;
};

// The frame's shown size in an area of `area_width_px` x `area_height_px`.
FrameFit FitFrame(int area_width_px, int area_height_px);

// An image of 8-bit red, green and blue, row by row.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel

  void Fill(int w, int h, uint8_t r, uint8_t g, uint8_t b);
};

// The framebuffer through its palette, at its own size.
RgbImage FramebufferImage(const Framebuffer& fb);
// `src` resampled to `width` x `height` by area averaging: each pixel is the
// mean of the source over the part of it that the pixel covers.
RgbImage Resample(const RgbImage& src, int width, int height);
// The area image: black, `area_width_px` x `area_height_px`, with the frame
// fitted (FitFrame) at its top-left corner.
RgbImage AreaImage(const Framebuffer& fb, int area_width_px,
                   int area_height_px);

// The image's colours when it has at most 256 (then `indices` gives each
// pixel's), so encoders can keep them exact.
struct ImagePalette {
  bool fits = false;
  std::vector<uint8_t> colours;  // 3 bytes an entry
  std::vector<uint8_t> indices;  // one per pixel
};
ImagePalette PaletteOf(const RgbImage& image);

}  // namespace kompendium

#endif  // KOMPENDIUM_PLATFORM_PICTURE_FIT_H_
