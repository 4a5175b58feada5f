/*
 * Finds the X visual a window was created with and asks GLX whether it is double-buffered and
 * RGBA; a failure at any step returns the default, with known false.
 */
#include "window_visual.h"

#include <GL/glx.h>
#include <X11/Xutil.h>

WindowVisual windowVisual(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) {
    return {};
  }
  XVisualInfo wanted{};
  wanted.visualid = XVisualIDFromVisual(attributes.visual);
  wanted.screen = XScreenNumberOfScreen(attributes.screen);
  int count = 0;
  XVisualInfo* info = XGetVisualInfo(display, VisualIDMask | VisualScreenMask, &wanted, &count);
  if (info == nullptr) {
    return {};
  }
  int doubleBuffer = 0;
  int rgba = 0;
  // glXGetConfig returns 0 on success.
  const bool known = glXGetConfig(display, info, GLX_DOUBLEBUFFER, &doubleBuffer) == 0 &&
                     glXGetConfig(display, info, GLX_RGBA, &rgba) == 0;
  // Freed before the check, so both outcomes release it.
  XFree(info);
  if (!known) {
    return {};
  }
  return WindowVisual{true, doubleBuffer != 0, rgba != 0};
}
