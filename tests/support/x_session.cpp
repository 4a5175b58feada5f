#include "x_session.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <optional>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

// The marker's colour in a 24-bit TrueColor window.
constexpr unsigned long white = 0xffffff;

// Keeps a test alive when a window it watches disappears: Xlib's default handler exits.
int ignoreXErrors(Display* /*display*/, XErrorEvent* /*error*/) {
  return 0;
}

// The colour of the window's top left pixel, or nothing once the window is gone.
std::optional<unsigned long> cornerPixel(Display* display, Window window) {
  XImage* image = XGetImage(display, window, 0, 0, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) {
    return std::nullopt;
  }
  const unsigned long pixel = XGetPixel(image, 0, 0) & white;
  XDestroyImage(image);
  return pixel;
}
}  // namespace

XSession::XSession() {
  display_ = XOpenDisplay(nullptr);
  if (display_ != nullptr) {
    XSetErrorHandler(ignoreXErrors);
    int errorBase = 0;
    XDamageQueryExtension(display_, &damageEventBase_, &errorBase);
  }
}

XSession::~XSession() {
  if (display_ != nullptr) {
    XCloseDisplay(display_);
  }
}

std::string XSession::titleOf(Window window) {
  char* name = nullptr;
  std::string title;
  if (XFetchName(display_, window, &name) != 0 && name != nullptr) {
    title = name;
    XFree(name);
  }
  return title;
}

bool XSession::exists(Window window) {
  XWindowAttributes attributes;
  XSync(display_, False);
  return XGetWindowAttributes(display_, window, &attributes) != 0;
}

Window XSession::waitForWindow(const std::string& title, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  do {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = None;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) != 0) {
      for (unsigned i = 0; i < count && found == None; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable && titleOf(children[i]) == title) {
          found = children[i];
        }
      }
      XFree(children);
    }
    if (found != None) {
      return found;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (Clock::now() < deadline);
  return None;
}

void XSession::watchRedraws(Window window) {
  damage_ = XDamageCreate(display_, window, XDamageReportNonEmpty);
  XSync(display_, False);
}

bool XSession::waitForRedraw(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  do {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == damageEventBase_ + XDamageNotify) {
        // Re-arm: the next change reports again.
        XDamageSubtract(display_, damage_, None, None);
        XSync(display_, False);
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    XSync(display_, False);
  } while (Clock::now() < deadline);
  return false;
}

XSession::Corner XSession::cornerOf(Window window) {
  Corner corner{window, 0, 0};
  Window child = None;
  int x = 0;
  int y = 0;
  while (XTranslateCoordinates(display_, window, corner.window, 0, 0, &x, &y, &child) != 0 &&
         child != None) {
    corner.window = child;
  }
  XTranslateCoordinates(display_, window, corner.window, 0, 0, &corner.x, &corner.y, &child);
  return corner;
}

bool XSession::waitForAnswer(Window window, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  // The server is held while the marker goes up, so that the frame drawn in answer cannot
  // reach the window before the marker does, however slowly this process runs.
  XGrabServer(display_);
  // The Expose first: were the window to have a background, clearing would paint over the
  // marker. It goes to the window that shows the pixel: Wine draws into a child window, which
  // covers its top-level window, so that this one would get no Expose at all; and
  // IncludeInferiors paints the marker over such a child.
  const Corner corner = cornerOf(window);
  XClearArea(display_, corner.window, corner.x, corner.y, 1, 1, True);
  XGCValues values{};
  values.foreground = white;
  values.subwindow_mode = IncludeInferiors;
  GC marker = XCreateGC(display_, window, GCForeground | GCSubwindowMode, &values);
  XFillRectangle(display_, window, marker, 0, 0, 1, 1);
  XFreeGC(display_, marker);
  XUngrabServer(display_);
  XSync(display_, False);
  // Our own painting is reported as a redraw as well: only the pixel tells.
  for (auto pixel = cornerPixel(display_, window); pixel; pixel = cornerPixel(display_, window)) {
    if (*pixel != white) {
      return true;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || !waitForRedraw(left)) {
      return false;
    }
  }
  return false;
}

bool XSession::waitUntilCaughtUp(Window window, std::chrono::milliseconds timeout) {
  if (!waitForAnswer(window, timeout) || !waitForAnswer(window, timeout)) {
    return false;
  }
  XSync(display_, False);
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
  }
  XDamageSubtract(display_, damage_, None, None);
  XSync(display_, False);
  return true;
}

void XSession::typeKey(Window window, unsigned long keysym, unsigned long modifier) {
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != keysym &&
                       XkbKeycodeToKeysym(display_, code, 0, 1) == keysym;
  const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
  const KeyCode held = modifier != 0 ? XKeysymToKeycode(display_, modifier) : 0;
  if (held != 0) {
    XTestFakeKeyEvent(display_, held, True, CurrentTime);
  }
  if (shifted) {
    XTestFakeKeyEvent(display_, shift, True, CurrentTime);
  }
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (shifted) {
    XTestFakeKeyEvent(display_, shift, False, CurrentTime);
  }
  if (held != 0) {
    XTestFakeKeyEvent(display_, held, False, CurrentTime);
  }
  XSync(display_, False);
}

void XSession::expose(Window window, int x, int y, unsigned width, unsigned height) {
  XClearArea(display_, window, x, y, width, height, True);
  XSync(display_, False);
}

void XSession::moveResize(Window window, int x, int y, unsigned width, unsigned height) {
  XMoveResizeWindow(display_, window, x, y, width, height);
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  XWindowAttributes attributes{};
  do {
    XSync(display_, False);
    XGetWindowAttributes(display_, window, &attributes);
    if (attributes.width == static_cast<int>(width) &&
        attributes.height == static_cast<int>(height)) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (Clock::now() < deadline);
}

void XSession::requestClose(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}
