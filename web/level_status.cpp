// What the web page asks the running program: the level of detail it draws at, and a resize of
// its window to the canvas's size in device pixels. Built into the web page only.
#include <emscripten/emscripten.h>

#include <cstdint>

#include "bspline_sampler.h"
#include "control_points.h"
#include "glut_header.h"
#include "lod_keys.h"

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
}
