// The harness's own wait for a window to catch up (XSession::waitUntilCaughtUp), against a
// stand-in window whose frames lag one behind, as a viewer's do when a change arrives while a
// frame is being drawn: the first frame after the change still shows the old state.
#include <gtest/gtest.h>
// After GoogleTest, whose names Xlib's macros (None, Bool) would break.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

#include "x_session.h"

namespace {

using std::chrono::seconds;

// Two connections, each in a thread of its own.
const bool xThreads = XInitThreads() != 0;

constexpr unsigned long red = 0xff0000;
constexpr unsigned long blue = 0x0000ff;
constexpr long quitMessage = 0;
constexpr long colourMessage = 1;

// A window on a connection and a thread of its own. On each Expose it paints itself whole in
// the colour it had taken by the previous frame, then takes the latest it was sent (a
// ClientMessage from another client): each change shows one frame late.
class LaggingWindow {
 public:
  explicit LaggingWindow(unsigned long colour) : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) {
      return;
    }
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;  // as an OpenGL window has: only its frames paint it
    attributes.event_mask = ExposureMask;
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, 64, 64, 0, CopyFromParent,
                            InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
    XStoreName(display_, window_, "lagging window");
    XMapWindow(display_, window_);
    XSync(display_, False);
    shown_ = latest_ = colour;
    thread_ = std::thread([this] { run(); });
  }
  ~LaggingWindow() {
    if (display_ == nullptr) {
      return;
    }
    send(quitMessage, 0);
    thread_.join();
    XCloseDisplay(display_);
  }
  LaggingWindow(const LaggingWindow&) = delete;
  LaggingWindow& operator=(const LaggingWindow&) = delete;

  bool open() const { return display_ != nullptr; }
  Window window() const { return window_; }

  // Sends the window a new colour, from a connection of the sender's (the test's).
  void show(Display* sender, unsigned long colour) const {
    sendFrom(sender, colourMessage, colour);
  }

 private:
  void send(long what, unsigned long colour) const {
    Display* sender = XOpenDisplay(nullptr);
    sendFrom(sender, what, colour);
    XCloseDisplay(sender);
  }
  void sendFrom(Display* sender, long what, unsigned long colour) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.format = 32;
    event.xclient.data.l[0] = what;
    event.xclient.data.l[1] = static_cast<long>(colour);
    XSendEvent(sender, window_, False, NoEventMask, &event);
    XSync(sender, False);
  }

  void run() {
    GC gc = XCreateGC(display_, window_, 0, nullptr);
    for (;;) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == ClientMessage) {
        if (event.xclient.data.l[0] == quitMessage) {
          break;
        }
        latest_ = static_cast<unsigned long>(event.xclient.data.l[1]);
      } else if (event.type == Expose && event.xexpose.count == 0) {
        XSetForeground(display_, gc, shown_);
        XFillRectangle(display_, window_, gc, 0, 0, 64, 64);
        XFlush(display_);
        shown_ = latest_;
      }
    }
    XFreeGC(display_, gc);
  }

  Display* display_;
  Window window_ = None;
  unsigned long shown_ = 0;
  unsigned long latest_ = 0;
  std::thread thread_;
};

unsigned long centrePixel(Display* display, Window window) {
  XImage* image = XGetImage(display, window, 32, 32, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) {
    return ~0UL;
  }
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
  XDestroyImage(image);
  return pixel;
}

TEST(XSession, WaitsUntilTheWindowShowsTheStateSentLast) {
  ASSERT_TRUE(xThreads);
  XSession x;
  ASSERT_NE(x.display(), nullptr) << "no X display: run the tests through scripts/test.sh";
  LaggingWindow lagging(red);
  ASSERT_TRUE(lagging.open());
  const Window window = x.waitForWindow("lagging window", seconds(10));
  ASSERT_NE(window, None);
  x.watchRedraws(window);
  ASSERT_TRUE(x.waitUntilCaughtUp(window, seconds(10)));
  ASSERT_EQ(centrePixel(x.display(), window), red);

  // One frame late: the first frame drawn after the change is still red.
  lagging.show(x.display(), blue);
  ASSERT_TRUE(x.waitUntilCaughtUp(window, seconds(10)));
  EXPECT_EQ(centrePixel(x.display(), window), blue);
}

}  // namespace
