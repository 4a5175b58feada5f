// What the web page asks the running program: the level of detail it draws at, a resize of its
// window to the canvas's size in device pixels, and a frame drawn unseen before the first. Built
// into the web page only.
#include <emscripten/emscripten.h>

#include <cstdint>

#include "bspline_sampler.h"
#include "control_points.h"
#include "glut_header.h"
#include "lod_keys.h"
#include "viewer_window.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE std::uint32_t currentLevelOfDetail() {
  return levelOfDetail;
}

// As a double, which JavaScript reads as the plain number it is: the count passes 2^32 at the
// highest levels, and every count up to 2^53 is exact in a double.
EMSCRIPTEN_KEEPALIVE double currentCurveVertexCount() {
  return static_cast<double>(curveVertexCount(levelOfDetail));
}

EMSCRIPTEN_KEEPALIVE std::uint32_t lowestLevelOfDetail() {
  return minimumLevelOfDetail;
}

// GLUT's own resize: the canvas takes the size and the program's reshape callback runs.
EMSCRIPTEN_KEEPALIVE void resizeWindow(int width, int height) {
  glutReshapeWindow(width, height);
}

// The first draw is the slow one: the fixed-function emulation links its shaders, and the
// browser's GPU process compiles them (some 40 ms where it renders in software). Done once here
// with every colour masked, and waited for by reading a pixel back, it is over before the page's
// first paint, whose frame then waits for nothing.
EMSCRIPTEN_KEEPALIVE void drawUnseenFrame() {
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  onDisplay();
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  unsigned char pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}
}
