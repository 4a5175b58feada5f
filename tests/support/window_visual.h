// What kind of OpenGL drawable an X window was created with, as GLX reports its visual.
#pragma once

#include <X11/Xlib.h>

#include <optional>

struct WindowVisual {
  bool doubleBuffered;
  bool rgba;
};

// Reads the window's visual from the X server and asks GLX about it; nothing when the window
// or its visual cannot be read, or GLX does not know the visual.
std::optional<WindowVisual> windowVisual(Display* display, Window window);
