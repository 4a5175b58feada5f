// A real GLUT window with an OpenGL context, for tests that call the viewer's callbacks in-process.
#pragma once

#include "frame_image.h"

// Opens the window once per process, with the viewer's display mode and size, and registers the
// viewer's callbacks (the display callback through a counter, see framesDrawn). Waits until the
// window is shown and GLUT has delivered its first events.
void openViewerWindow();

// Runs GLUT's loop until every event the X server has for the window is handled and drawn.
void settleEvents();

// How many times GLUT has called the display callback since the window opened.
int framesDrawn();

// What the window shows now, read back from the X server after OpenGL has finished.
FrameImage readWindow();
