#include "feedback.h"

#include <cstddef>

namespace {

bool sameVertex(const FeedbackVertex& a, const FeedbackVertex& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.r == b.r && a.g == b.g && a.b == b.b &&
         a.a == b.a;
}

}  // namespace

std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw) {
  // Room for about a million line vertices; a too-small buffer shows as size -1.
  static std::vector<GLfloat> buffer(16 << 20);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint size = glRenderMode(GL_RENDER);

  std::vector<FeedbackPrimitive> primitives;
  if (size < 0) {
    return primitives;  // overflow; the caller's expectations will fail
  }
  // GL_3D_COLOR in RGBA mode: x, y, z, then r, g, b, a.
  auto vertexAt = [&](GLint i) {
    const GLfloat* v = &buffer[static_cast<std::size_t>(i)];
    return FeedbackVertex{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
  };
  constexpr GLint vertexSize = 7;
  for (GLint i = 0; i < size;) {
    const auto token = static_cast<GLint>(buffer[static_cast<std::size_t>(i++)]);
    if (token == GL_LINE_RESET_TOKEN || token == GL_LINE_TOKEN) {
      // Mesa does not always mark a new strip with a reset token, so a line whose first vertex
      // is not where the current strip ends starts a new strip.
      const FeedbackVertex from = vertexAt(i);
      const bool continues = token == GL_LINE_TOKEN && !primitives.empty() &&
                             primitives.back().mode == GL_LINE_STRIP &&
                             sameVertex(primitives.back().vertices.back(), from);
      if (!continues) {
        primitives.push_back({GL_LINE_STRIP, {from}});
      }
      primitives.back().vertices.push_back(vertexAt(i + vertexSize));
      i += 2 * vertexSize;
    } else if (token == GL_POINT_TOKEN) {
      if (primitives.empty() || primitives.back().mode != GL_POINTS) {
        primitives.push_back({GL_POINTS, {}});
      }
      primitives.back().vertices.push_back(vertexAt(i));
      i += vertexSize;
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      i += 1;
    } else {
      // Polygons, bitmaps and pixel transfers: the viewer draws none, so record them as such.
      primitives.push_back({static_cast<GLenum>(token), {}});
      break;
    }
  }
  return primitives;
}
