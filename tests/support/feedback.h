// What OpenGL received, as its feedback mode reports it: every primitive and vertex drawn.
#pragma once

#include <GL/gl.h>

#include <functional>
#include <vector>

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
