// bspline_viewer: draws a clamped uniform cubic B-spline over four fixed control points, with its
// control polygon (purple) and the points themselves (green), in perspective.
//
// Keys:
//   +   one more sample per curve segment (finer curve)
//   -   one sample fewer per segment, never below 2 (coarser curve)
// Close the window to quit.
#include "glut_header.h"
#include "lod_keys.h"
#include "viewer_window.h"

int main(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(windowDisplayMode);
  glutInitWindowSize(windowWidth, windowHeight);
  glutCreateWindow(windowTitle);

  glutDisplayFunc(onDisplay);
  glutReshapeFunc(onReshape);
  glutKeyboardFunc(onKeyboard);

  glutMainLoop();
  return 0;
}
