// Drawing the curve on a real Mesa context (software rendering under Xvfb), three ways, and
// whole frames with and without the curve. glFinish is inside every timed region, so the time
// includes OpenGL's work, not only the calls that queue it.
//
// Drawing cases take two arguments: the level L, and how many times the curve is drawn before
// each glFinish. One draw per finish is what a frame does; many draws per finish spread the
// renderer's fixed cost of a flush (see BM_DrawOneLine), which at small L is most of the time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bspline_sampler.h"
#include "control_points.h"
#include "de_boor.h"
#include "feedback.h"
#include "glut_header.h"
#include "in_process_window.h"
#include "per_vertex.h"
#include "sampled_curve.h"
#include "saved_level_of_detail.h"
#include "viewer_window.h"

namespace {

// The window, the start-up projection and the camera, as the viewer has them for a frame.
void prepareContext() {
  openViewerWindow();
  onReshape(windowWidth, windowHeight);
  applyCamera();
}

// (a) The program's own path: the sampler feeding glVertex3f inside a line strip.
void BM_DrawCurve_Sampler(benchmark::State& state) {
  prepareContext();
  const SavedLevelOfDetail savedLevel;
  levelOfDetail = static_cast<std::uint32_t>(state.range(0));
  const auto draws = state.range(1);
  for (auto _ : state) {
    for (std::int64_t i = 0; i < draws; ++i) {
      drawCurve();
    }
    glFinish();
  }
  perVertex(state, static_cast<std::size_t>(draws) * curveVertexCount(levelOfDetail));
}

// (b) The floor: the same vertices computed beforehand, issued through the same calls.
void BM_DrawCurve_Precomputed(benchmark::State& state) {
  prepareContext();
  const std::vector<Point3> vertices = sampledCurve(static_cast<std::uint32_t>(state.range(0)));
  const auto draws = state.range(1);
  for (auto _ : state) {
    for (std::int64_t i = 0; i < draws; ++i) {
      glColor3f(0.0f, 1.0f, 0.0f);
      glBegin(GL_LINE_STRIP);
      for (const Point3& p : vertices) {
        glVertex3f(p.x, p.y, p.z);
      }
      glEnd();
    }
    glFinish();
  }
  perVertex(state, draws * vertices.size());
}

// (c) GLU's NURBS renderer drawing the same B-spline, sampled L times per segment.
void drawWithGluNurbs(GLUnurbs* nurbs, BSpline& spline) {
  glColor3f(0.0f, 1.0f, 0.0f);
  gluBeginCurve(nurbs);
  gluNurbsCurve(nurbs, static_cast<GLint>(spline.knots.size()), spline.knots.data(), 3,
                &spline.points[0].x, spline.degree + 1, GL_MAP1_VERTEX_3);
  gluEndCurve(nurbs);
}

void BM_DrawCurve_GluNurbs(benchmark::State& state) {
  prepareContext();
  const auto level = static_cast<float>(state.range(0));
  BSpline spline = viewerCurveAsBSpline();
  GLUnurbs* nurbs = gluNewNurbsRenderer();
  gluNurbsProperty(nurbs, GLU_SAMPLING_METHOD, GLU_DOMAIN_DISTANCE);
  gluNurbsProperty(nurbs, GLU_U_STEP, level);

  // How many vertices GLU really draws, from feedback mode, so the race is known to be fair.
  std::size_t drawn = 0;
  for (const FeedbackPrimitive& p : captureFeedback([&] { drawWithGluNurbs(nurbs, spline); })) {
    drawn += p.vertices.size();
  }
  state.counters["vertices_drawn"] = static_cast<double>(drawn);

  const auto draws = state.range(1);
  for (auto _ : state) {
    for (std::int64_t i = 0; i < draws; ++i) {
      drawWithGluNurbs(nurbs, spline);
    }
    glFinish();
  }
  perVertex(state, draws * drawn);
  gluDeleteNurbsRenderer(nurbs);
}

// The fixed cost every case above pays: the smallest drawing, one line, and a glFinish.
// Software rendering has a large one: the rasteriser threads take and bin a whole scene.
void BM_DrawOneLine(benchmark::State& state) {
  prepareContext();
  for (auto _ : state) {
    glColor3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_LINE_STRIP);
    glVertex3fv(&controlPoints[0].x);
    glVertex3fv(&controlPoints.back().x);
    glEnd();
    glFinish();
  }
}

BENCHMARK(BM_DrawOneLine);
void drawCases(benchmark::internal::Benchmark* b) {
  b->Args({20, 1})->Args({1000, 1})->Args({100000, 1})->Args({20, 100});
}
BENCHMARK(BM_DrawCurve_Sampler)->Apply(drawCases);
BENCHMARK(BM_DrawCurve_Precomputed)->Apply(drawCases);
BENCHMARK(BM_DrawCurve_GluNurbs)->Apply(drawCases);

// A whole frame at the start-up level, swap included, as GLUT would have it drawn.
void BM_Frame(benchmark::State& state) {
  prepareContext();
  for (auto _ : state) {
    onDisplay();
    glFinish();
  }
}

// The same frame, onDisplay with its drawCurve left out, so the curve's share of a frame is known.
void BM_FrameWithoutCurve(benchmark::State& state) {
  prepareContext();
  for (auto _ : state) {
    beginFrame();
    drawControlPolygon();
    drawControlPoints();
    glutSwapBuffers();
    glFinish();
  }
}

BENCHMARK(BM_Frame);
BENCHMARK(BM_FrameWithoutCurve);

}  // namespace
