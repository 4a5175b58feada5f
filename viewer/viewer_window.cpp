// Projection and frame drawing, in OpenGL fixed-function immediate mode.
#include "viewer_window.h"

#include "bspline_sampler.h"
#include "control_points.h"

void onReshape(int width, int height) {
  if (height == 0) {
    height = 1;  // a minimised or collapsed window must not divide by zero
  }
  glViewport(0, 0, width, height);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(viewAngle, static_cast<double>(width) / static_cast<double>(height), nearPlane,
                 farPlane);

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void onDisplay() {
  beginFrame();
  drawControlPolygon();
  drawCurve();
  drawControlPoints();
  glutSwapBuffers();
}

void beginFrame() {
  glClear(GL_COLOR_BUFFER_BIT);  // the clear colour is never set: OpenGL's default black
  applyCamera();
  glPointSize(pointSize);
}

void applyCamera() {
  // Every frame starts from identity, so resizes and redraws never accumulate into the view.
  glLoadIdentity();
  gluLookAt(cameraEye[0], cameraEye[1], cameraEye[2], cameraCentre[0], cameraCentre[1],
            cameraCentre[2], cameraUp[0], cameraUp[1], cameraUp[2]);
}

void drawControlPolygon() {
  glColor3fv(polygonColour);
  glBegin(GL_LINE_STRIP);
  for (const Point3& p : controlPoints) {
    glVertex3fv(&p.x);
  }
  glEnd();
}

void drawCurve() {
  glColor3fv(curveColour);
  glBegin(GL_LINE_STRIP);
  sampleClampedCurve(levelOfDetail, [](const Point3& p) { glVertex3f(p.x, p.y, p.z); });
  glEnd();
}

void drawControlPoints() {
  // No colour of their own: the points take the curve's green.
  glBegin(GL_POINTS);
  for (const Point3& p : controlPoints) {
    glVertex3fv(&p.x);
  }
  glEnd();
}
