// A real GLUT window with an OpenGL context, for tests that call the viewer's callbacks in-process.
#pragma once

#include <GL/gl.h>

#include <functional>
#include <vector>

#include "frame_image.h"

// Opens the window once per process, with the viewer's display mode and size, and registers the
// viewer's callbacks (the display callback through a counter, see framesDrawn). Waits until the
// window is shown and GLUT has delivered its first events.
void openViewerWindow();

// Runs GLUT's loop until nothing has been drawn for a short while.
void settleEvents();

// How many times GLUT has called the display callback since the window opened.
int framesDrawn();

// One vertex as OpenGL's feedback mode reports it: window coordinates and colour.
struct FeedbackVertex {
  float x, y, z;
  float r, g, b, a;
};

// A primitive reassembled from feedback tokens: a line strip (connected line tokens) or a point.
struct FeedbackPrimitive {
  GLenum mode;  // GL_LINE_STRIP or GL_POINTS
  std::vector<FeedbackVertex> vertices;
};

// Runs `draw` in feedback mode and returns what OpenGL received, in order. Consecutive points
// are merged into one GL_POINTS primitive.
std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw);

// What the window shows now, read back from the X server after OpenGL has finished.
FrameImage readWindow();
