/*
 * Classifies pixels by colour thresholds and counts those a predicate accepts, over the whole
 * frame or in a square around a point. The near check and the failure summary are both built on
 * these counts.
 */
#include "frame_image.h"

#include <algorithm>
#include <cmath>

bool isBlack(Rgb c) {
  return c.r < 8 && c.g < 8 && c.b < 8;
}

bool isGreen(Rgb c) {
  return c.g > 220 && c.r < 30 && c.b < 30;
}

bool isPurple(Rgb c) {
  // 0.3 and 0.5 of 255 are 76.5 and 127.5; allow for either rounding.
  return c.r >= 70 && c.r <= 84 && c.g < 10 && c.b >= 120 && c.b <= 135;
}

long countPixelsNear(const FrameImage& image, float x, float y, int radius,
                     const std::function<bool(Rgb)>& want) {
  // Rounds to the nearest pixel: x = 10.4 with radius 1 covers columns 9 to 11.
  const int cx = static_cast<int>(std::lround(x));
  const int cy = static_cast<int>(std::lround(y));
  long n = 0;
  for (int py = cy - radius; py <= cy + radius; ++py) {
    for (int px = cx - radius; px <= cx + radius; ++px) {
      // The bounds tests must come before at(), which indexes unchecked; a square hanging over an
      // edge counts only its part inside.
      if (px >= 0 && py >= 0 && px < image.width && py < image.height && want(image.at(px, py))) {
        ++n;
      }
    }
  }
  return n;
}

bool hasPixelNear(const FrameImage& image, float x, float y, int radius,
                  const std::function<bool(Rgb)>& want) {
  return countPixelsNear(image, x, y, radius, want) > 0;
}

long countPixels(const FrameImage& image, const std::function<bool(Rgb)>& want) {
  return std::count_if(image.pixels.begin(), image.pixels.end(), want);
}

std::ostream& operator<<(std::ostream& out, const FrameImage& image) {
  return out << image.width << "x" << image.height << " frame with " << countPixels(image, isGreen)
             << " green and " << countPixels(image, isPurple) << " purple pixels";
}
