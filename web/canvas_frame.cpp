// The frame for a browser without WebGL, which the page draws on a 2D canvas: the same vertices
// from the same sampler, through the same camera and perspective as onReshape and applyCamera
// give OpenGL, in window coordinates. And the program's own keys, which GLUT cannot hand it
// there. Built into the web page only.
#include <emscripten/emscripten.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "bspline_sampler.h"
#include "control_points.h"
#include "lod_keys.h"
#include "vector3.h"
#include "viewer_window.h"

// The page's side of the frame (page.js): each piece begins with its kind (a line strip, or
// points), its colour and its points' size, and its vertices follow, one call each. Handed over
// as they are made, as the sampler hands them out: nothing is stored.
EM_JS(void, beginPiece, (int points, float red, float green, float blue, float size),
      { Module.onFramePiece(points, red, green, blue, size); });
EM_JS(void, pieceVertex, (float x, float y), { Module.onFrameVertex(x, y); });

namespace {

using Matrix = std::array<double, 16>;  // column by column, as OpenGL keeps it

Vector vectorOf(const double (&v)[3]) {
  return {v[0], v[1], v[2]};
}

// gluPerspective's matrix.
Matrix perspective(double aspect) {
  const double pi = std::acos(-1.0);
  const double f = 1.0 / std::tan(viewAngle * pi / 360.0);
  Matrix m{};
  m[0] = f / aspect;
  m[5] = f;
  m[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
  m[11] = -1.0;
  m[14] = 2.0 * farPlane * nearPlane / (nearPlane - farPlane);
  return m;
}

// gluLookAt's matrix.
Matrix lookAt() {
  const Vector eye = vectorOf(cameraEye);
  const Vector forward = normalised(minus(vectorOf(cameraCentre), eye));
  const Vector side = normalised(cross(forward, vectorOf(cameraUp)));
  const Vector up = cross(side, forward);
  return {side[0],         up[0],         -forward[0],       0.0,  // first column
          side[1],         up[1],         -forward[1],       0.0,  //
          side[2],         up[2],         -forward[2],       0.0,  //
          -dot(side, eye), -dot(up, eye), dot(forward, eye), 1.0};
}

Matrix times(const Matrix& a, const Matrix& b) {
  Matrix product{};
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) {
        sum += a[k * 4 + row] * b[column * 4 + k];
      }
      product[column * 4 + row] = sum;
    }
  }
  return product;
}

}  // namespace

extern "C" {

// The frame in a window of width by height pixels, piece by piece in the order onDisplay draws
// them: the polygon, the curve, the points. Each vertex is in OpenGL's window coordinates,
// pixels from the window's bottom left.
EMSCRIPTEN_KEEPALIVE void frameWithoutWebGL(int width, int height) {
  height = height == 0 ? 1 : height;  // as onReshape
  const Matrix view =
      times(perspective(static_cast<double>(width) / static_cast<double>(height)), lookAt());
  const auto project = [&](const Point3& p) {
    const std::array<double, 4> world{p.x, p.y, p.z, 1.0};
    std::array<double, 4> clip{};
    for (int row = 0; row < 4; ++row) {
      for (int k = 0; k < 4; ++k) {
        clip[row] += view[k * 4 + row] * world[k];
      }
    }
    pieceVertex(static_cast<float>((clip[0] / clip[3] + 1.0) * width / 2.0),
                static_cast<float>((clip[1] / clip[3] + 1.0) * height / 2.0));
  };
  beginPiece(0, polygonColour[0], polygonColour[1], polygonColour[2], 1.0f);
  for (const Point3& p : controlPoints) {
    project(p);
  }
  beginPiece(0, curveColour[0], curveColour[1], curveColour[2], 1.0f);
  sampleClampedCurve(levelOfDetail, project);
  beginPiece(1, curveColour[0], curveColour[1], curveColour[2], pointSize);
  for (const Point3& p : controlPoints) {
    project(p);
  }
}

// A key typed, as GLUT hands it to the program: its character.
EMSCRIPTEN_KEEPALIVE void typeKey(unsigned char key) {
  onKeyboard(key, 0, 0);
}
}
