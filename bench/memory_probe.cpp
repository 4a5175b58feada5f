// Measures the real viewer's resident memory at start-up and after thousands of key presses,
// to show that key presses (and the redraws they cause) do not make it grow.
// Usage: bspline_memory_probe [presses]   (needs an X display, see scripts/with_display.sh)
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>

#include "viewer_child_process.h"
#include "viewer_window.h"
#include "x_session.h"

int main(int argc, char** argv) {
  const int presses = argc > 1 ? std::atoi(argv[1]) : 6000;
  ViewerProcess viewer;
  XSession x;
  const Window window =
      x.display() == nullptr ? None : x.waitForWindow(windowTitle, std::chrono::seconds(10));
  if (window == None) {
    std::fprintf(stderr, "the viewer's window did not appear\n");
    return 1;
  }
  x.watchRedraws(window);
  // Placed on screen as a window manager would, where its pixels can be read back.
  x.moveResize(window, 0, 0, windowWidth, windowHeight);
  x.waitUntilCaughtUp(window);
  std::printf("%-28s %10s %10s\n", "after", "RSS KiB", "peak KiB");
  std::printf("%-28s %10ld %10ld\n", "start-up", viewer.residentKiB(), viewer.peakResidentKiB());

  // Thirds: '+' runs up the level, '-' runs it back down to the floor, then keys that only
  // redraw. Each press is followed by its redraw before the next, so every one is drawn.
  const unsigned long others[] = {XK_a, XK_equal, XK_Escape, XK_space, XK_1};
  for (int i = 1; i <= presses; ++i) {
    const int third = (i - 1) * 3 / presses;
    unsigned long key = others[i % 5];
    if (third == 0) {
      key = XK_plus;
    } else if (third == 1) {
      key = XK_minus;
    }
    x.typeKey(window, key);
    x.waitForRedraw(std::chrono::seconds(5));
    if (i % (presses / 6) == 0) {
      x.waitUntilCaughtUp(window);
      char label[64];
      std::snprintf(label, sizeof label, "%d presses", i);
      std::printf("%-28s %10ld %10ld\n", label, viewer.residentKiB(), viewer.peakResidentKiB());
    }
  }
  return viewer.running() ? 0 : 1;
}
