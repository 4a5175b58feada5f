// What kind of OpenGL drawable an X window was created with, as GLX reports its visual.
#pragma once

#include <X11/Xlib.h>

struct WindowVisual {
  bool known = false;  // false when the window or its visual could not be read, or GLX does
                       // not know the visual; the other fields are then false too
  bool doubleBuffered = false;
  bool rgba = false;
};

// Reads the window's visual from the X server and asks GLX about it.
WindowVisual windowVisual(Display* display, Window window);
