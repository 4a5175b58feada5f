// Screenshots of an X window, what the window system actually shows: the one place frames are
// captured, for the in-process window and the end-to-end fixture alike.
#pragma once

#include <X11/Xlib.h>

#include "frame_image.h"

// The window's current contents, read from the X server (a 24-bit TrueColor visual is assumed,
// as Xvfb provides with "-screen 0 WxHx24").
FrameImage captureWindow(Display* display, Window window);
