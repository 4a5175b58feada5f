// A captured frame as RGB pixels, and the colour checks the drawing tests make on it.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Row 0 is the top of the window, as on screen.
struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  bool operator==(const FrameImage& o) const {
    return width == o.width && height == o.height && pixels == o.pixels;
  }
  bool operator!=(const FrameImage& o) const { return !(*this == o); }
};

// A short summary for test failure messages: size and colour counts, not every pixel.
std::ostream& operator<<(std::ostream& out, const FrameImage& image);

bool isBlack(Rgb c);
bool isGreen(Rgb c);   // the curve and the points: (0, 1, 0)
bool isPurple(Rgb c);  // the control polygon: (0.3, 0, 0.5)

// True when a pixel within `radius` of (x, y) satisfies `want`. Thin lines land on a pixel next
// to their exact position depending on rasterisation rules, so the tests look near, not at.
bool hasPixelNear(const FrameImage& image, float x, float y, int radius,
                  const std::function<bool(Rgb)>& want);

// How many pixels satisfy `want`, in the whole image or within `radius` of (x, y).
long countPixels(const FrameImage& image, const std::function<bool(Rgb)>& want);
long countPixelsNear(const FrameImage& image, float x, float y, int radius,
                     const std::function<bool(Rgb)>& want);
