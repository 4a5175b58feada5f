// The viewer's window and its frame: projection on resize, and the drawing of one frame.
#pragma once

#include "glut_header.h"

// The window the program opens.
inline constexpr const char* windowTitle = "Clamped B-Spline Curve: +/- to Change Level of Detail";
inline constexpr int windowWidth = 640;
inline constexpr int windowHeight = 480;
inline constexpr unsigned windowDisplayMode = GLUT_RGB | GLUT_DOUBLE;  // RGBA, double-buffered

// The view: the perspective's vertical angle in degrees and its near and far planes, and the
// camera's eye, the point it looks at and its up direction (x, y, z each).
inline constexpr double viewAngle = 45.0;
inline constexpr double nearPlane = 0.1;
inline constexpr double farPlane = 100.0;
inline constexpr double cameraEye[3] = {1.0, 10.0, 30.0};
inline constexpr double cameraCentre[3] = {0.0, 0.0, 0.0};
inline constexpr double cameraUp[3] = {0.0, 1.0, 0.0};

// The frame's colours (red, green, blue) and the control points' size in pixels; the points
// take the curve's colour.
inline constexpr float polygonColour[3] = {0.3f, 0.0f, 0.5f};
inline constexpr float curveColour[3] = {0.0f, 1.0f, 0.0f};
inline constexpr float pointSize = 3.0f;

// GLUT reshape callback: the viewport covers the whole window and the perspective projection
// (45 degrees vertically, near 0.1, far 100) follows its aspect ratio. A height of 0 counts as 1.
// Leaves the model-view matrix current, which onDisplay relies on.
void onReshape(int width, int height);

// GLUT display callback: draws one whole frame from nothing and swaps the buffers.
void onDisplay();

// The pieces of a frame, in the order onDisplay draws them (no depth test: later covers earlier).
// beginFrame clears to black, applies the camera and sets the points' size.
void beginFrame();
void applyCamera();
void drawControlPolygon();
void drawCurve();
void drawControlPoints();
