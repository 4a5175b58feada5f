// Where a world point lands in the window, computed with GLM, independently of OpenGL and GLU.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "point3.h"

// The camera and lens the viewer is meant to use.
glm::mat4 expectedProjection(int width, int height);
glm::mat4 expectedCamera();

// Window coordinates of `p` in a width x height window: x to the right, y up from the bottom
// edge (OpenGL's convention), z the depth in [0, 1].
glm::vec3 projectToWindow(const Point3& p, int width, int height);

// The same point with y counted down from the top edge, as in a screenshot.
glm::vec2 projectToScreen(const Point3& p, int width, int height);

// The control points that lie outside a width x height window, as "P4 at (700.0, 20.5)" one
// after another; empty when every one is inside. Feedback mode reports only what survives
// clipping, so with a point outside, every count of the vertices OpenGL received comes out
// short: the tests that count them say this first.
std::string controlPointsOutsideWindow(int width, int height);
