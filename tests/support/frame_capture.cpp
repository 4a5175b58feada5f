/*
 * Copies an X window's pixels from the server into an RGB array, row by row from the top; a
 * refused read gives an empty 0 x 0 image.
 */
#include "frame_capture.h"

#include <X11/Xutil.h>

FrameImage captureWindow(Display* display, Window window) {
  // Waits until the server has processed this connection's earlier requests, so the picture
  // includes their effect.
  XSync(display, False);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  XImage* ximage = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  FrameImage image;
  if (ximage == nullptr) {
    return image;
  }
  image.width = attributes.width;
  image.height = attributes.height;
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const unsigned long p = XGetPixel(ximage, x, y);
      // The shifts fit masks 0xff0000, 0xff00 and 0xff: pixel 0x4d0080 becomes r 77, g 0, b 128.
      image.pixels[static_cast<std::size_t>(y) * image.width + x] = {
          static_cast<std::uint8_t>((p & ximage->red_mask) >> 16),
          static_cast<std::uint8_t>((p & ximage->green_mask) >> 8),
          static_cast<std::uint8_t>(p & ximage->blue_mask)};
    }
  }
  XDestroyImage(ximage);
  return image;
}
