#include "platform/picture_fit.h"

#include <algorithm>
#include <unordered_map>

namespace kompendium {

namespace {

// The frame as the display shows it at its own size.
constexpr int kFrameWidthPx = 640;
constexpr int kFrameHeightPx = 480;

// One output pixel's share of the input: input pixel `from` onwards, one
// weight each, the weights adding up to the input's length.
struct Span {
  int from = 0;
  std::vector<uint32_t> weights;
};

// Along one axis of `in` pixels shown as `out`: output pixel j covers the
// input from j * in / out to (j + 1) * in / out. Counted in units of
// 1 / out of an input pixel, so every weight is a whole number.
std::vector<Span> Spans(int in, int out) {
  std::vector<Span> spans(static_cast<size_t>(out));
  for (int j = 0; j < out; ++j) {
    const long begin = static_cast<long>(j) * in;
    const long end = begin + in;
    Span& span = spans[static_cast<size_t>(j)];
    span.from = static_cast<int>(begin / out);
    for (long i = span.from; i * out < end; ++i) {
      const long lo = std::max(begin, i * out);
      const long hi = std::min(end, (i + 1) * out);
      span.weights.push_back(static_cast<uint32_t>(hi - lo));
    }
  }
  return spans;
}

}  // namespace

CellPixels CellSizeFor(int cols, int rows, int window_width_px,
                       int window_height_px, CellPixels reported) {
  if (cols > 0 && rows > 0 && window_width_px >= cols &&
      window_height_px >= rows) {
    return {window_width_px / cols, window_height_px / rows};
  }
  if (reported.width_px > 0 && reported.height_px > 0) return reported;
  return {};
}

FrameFit FitFrame(int area_width_px, int area_height_px) {
  // The largest 4:3 size within the area; a whole multiple of the frame
  // where the area is exactly that.
  const int width =
      std::min(area_width_px, area_height_px * kFrameWidthPx / kFrameHeightPx);
  if (width <= 0) return {};
  return {width, width * kFrameHeightPx / kFrameWidthPx};
}

void RgbImage::Fill(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  width = w;
  height = h;
  rgb.resize(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = r;
    rgb[i + 1] = g;
    rgb[i + 2] = b;
  }
}

RgbImage FramebufferImage(const Framebuffer& fb) {
  RgbImage image;
  image.width = fb.width();
  image.height = fb.height();
  image.rgb.resize(static_cast<size_t>(fb.width()) * fb.height() * 3);
  std::array<std::array<uint8_t, 3>, 16> colours{};
  for (int i = 0; i < 16; ++i) {
    const Rgb6 c = fb.Palette(i);
    colours[i] = {Component8(c.r), Component8(c.g), Component8(c.b)};
  }
  const std::vector<uint8_t>& pixels = fb.pixels();
  for (size_t i = 0; i < pixels.size(); ++i) {
    const auto& c = colours[pixels[i] & 15];
    std::copy(c.begin(), c.end(), image.rgb.begin() + 3 * i);
  }
  return image;
}

RgbImage Resample(const RgbImage& src, int width, int height) {
  RgbImage out;
  out.width = width;
  out.height = height;
  out.rgb.resize(static_cast<size_t>(width) * height * 3);
  if (width <= 0 || height <= 0 || src.width <= 0 || src.height <= 0) {
    return out;
  }
  const std::vector<Span> across = Spans(src.width, width);
  const std::vector<Span> down = Spans(src.height, height);
  // Rows first: each source row at the new width, as sums of weight
  // src.width; then the columns, to sums of weight src.width * src.height.
  std::vector<uint32_t> rows(static_cast<size_t>(src.height) * width * 3);
  for (int y = 0; y < src.height; ++y) {
    const uint8_t* in = &src.rgb[static_cast<size_t>(y) * src.width * 3];
    uint32_t* row = &rows[static_cast<size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      const Span& span = across[static_cast<size_t>(x)];
      uint32_t sum[3] = {0, 0, 0};
      for (size_t k = 0; k < span.weights.size(); ++k) {
        const uint8_t* p = in + 3 * (span.from + static_cast<int>(k));
        for (int c = 0; c < 3; ++c) sum[c] += span.weights[k] * p[c];
      }
      for (int c = 0; c < 3; ++c) row[3 * x + c] = sum[c];
    }
  }
  const uint64_t total = static_cast<uint64_t>(src.width) * src.height;
  for (int y = 0; y < height; ++y) {
    const Span& span = down[static_cast<size_t>(y)];
    uint8_t* dst = &out.rgb[static_cast<size_t>(y) * width * 3];
    for (int x = 0; x < width * 3; ++x) {
      uint64_t sum = 0;
      for (size_t k = 0; k < span.weights.size(); ++k) {
        sum += static_cast<uint64_t>(span.weights[k]) *
               rows[(static_cast<size_t>(span.from) + k) * width * 3 +
                    static_cast<size_t>(x)];
      }
      dst[x] = static_cast<uint8_t>((sum + total / 2) / total);
    }
  }
  return out;
}

RgbImage AreaImage(const Framebuffer& fb, int area_width_px,
                   int area_height_px) {
  RgbImage area;
  area.Fill(std::max(area_width_px, 0), std::max(area_height_px, 0), 0, 0, 0);
  const FrameFit fit = FitFrame(area_width_px, area_height_px);
  if (fit.width_px == 0 || fit.height_px == 0) return area;
  const RgbImage frame = FramebufferImage(fb);
  const RgbImage shown =
      frame.width == fit.width_px && frame.height == fit.height_px
          ? frame
          : Resample(frame, fit.width_px, fit.height_px);
  for (int y = 0; y < shown.height; ++y) {
    std::copy_n(shown.rgb.begin() + static_cast<long>(y) * shown.width * 3,
                shown.width * 3,
                area.rgb.begin() + static_cast<long>(y) * area.width * 3);
  }
  return area;
}

ImagePalette PaletteOf(const RgbImage& image) {
  ImagePalette palette;
  std::unordered_map<uint32_t, uint8_t> index;
  palette.indices.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < palette.indices.size(); ++i) {
    const uint8_t* p = &image.rgb[3 * i];
    const uint32_t key = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    auto [at, added] = index.try_emplace(key, 0);
    if (added) {
      if (index.size() > 256) return {};
      at->second = static_cast<uint8_t>(index.size() - 1);
      palette.colours.insert(palette.colours.end(), p, p + 3);
    }
    palette.indices[i] = at->second;
  }
  palette.fits = true;
  return palette;
}

}  // namespace kompendium
