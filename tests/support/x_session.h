// A client connection to the test's X display that acts as the user and the window manager do:
// finds windows, types keys, resizes and closes windows, and watches for redraws.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <string>

class XSession {
 public:
  XSession();  // connects to $DISPLAY; display() is null when that fails
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  Display* display() const { return display_; }

  // The first viewable top-level window titled `title`, or None after `timeout`.
  Window waitForWindow(const std::string& title, std::chrono::milliseconds timeout);
  std::string titleOf(Window window);
  bool exists(Window window);

  // Starts reporting redraws of `window` (see waitForRedraw). Call once per window.
  void watchRedraws(Window window);
  // True once the window's contents change, or false after `timeout`.
  bool waitForRedraw(std::chrono::milliseconds timeout);
  // Paints the window's top left pixel white, a colour the viewer never draws, and asks the
  // window to draw that pixel again (an Expose). True once a frame drawn since has painted over
  // it, or false after `timeout`. That pixel must be on screen.
  bool waitForAnswer(Window window, std::chrono::milliseconds timeout);
  // Waits until the window shows a frame drawn after everything sent to it so far: a second
  // answer after a first, since the first may come from a frame that was already being drawn
  // when it was asked for. Redraws reported by then are dropped, so that waitForRedraw waits
  // for a later one. False when an answer did not come within `timeout`.
  bool waitUntilCaughtUp(Window window,
                         std::chrono::milliseconds timeout = std::chrono::seconds(60));

  // Types `keysym` into `window` with real key events (XTest), holding Shift when the key
  // needs it, and `modifier` (a modifier key's keysym, such as XK_Control_L) if given; the
  // focus is given to the window first, as a click on it would.
  void typeKey(Window window, unsigned long keysym, unsigned long modifier = 0);
  // Makes the X server tell the window that part of it needs drawing again (an Expose event).
  void expose(Window window, int x, int y, unsigned width, unsigned height);
  // Moves and resizes the window as a window manager would, and waits until it has its size.
  void moveResize(Window window, int x, int y, unsigned width, unsigned height);
  // Asks the window to close the way a window manager's close button does (WM_DELETE_WINDOW).
  void requestClose(Window window);

 private:
  // The innermost window that shows `window`'s top left pixel (itself, or a descendant), and
  // where that pixel is in it.
  struct Corner {
    Window window;
    int x, y;
  };
  Corner cornerOf(Window window);

  Display* display_ = nullptr;
  int damageEventBase_ = 0;
  Damage damage_ = 0;
};
