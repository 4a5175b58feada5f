/*
 * Projects world points with GLM through a fixed camera and a lens that varies only with the
 * window's aspect ratio.
 */
#include "projection_oracle.h"

#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>

#include "control_points.h"

glm::mat4 expectedProjection(int width, int height) {
  // A height of 0 counts as 1, which avoids dividing by zero.
  const float aspect = static_cast<float>(width) / static_cast<float>(height == 0 ? 1 : height);
  return glm::perspective(glm::radians(45.0f), aspect, 0.1f, 100.0f);
}

glm::mat4 expectedCamera() {
  return glm::lookAt(glm::vec3(1, 10, 30), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
}

glm::vec3 projectToWindow(const Point3& p, int width, int height) {
  return glm::project(glm::vec3(p.x, p.y, p.z), expectedCamera(), expectedProjection(width, height),
                      glm::vec4(0, 0, width, height));
}

glm::vec2 projectToScreen(const Point3& p, int width, int height) {
  const glm::vec3 w = projectToWindow(p, width, height);
  // Mirrors y about the height: in a 480-pixel window, 470 becomes 10.
  return {w.x, static_cast<float>(height) - w.y};
}

std::string controlPointsOutsideWindow(int width, int height) {
  std::string outside;
  for (std::size_t i = 0; i < controlPointCount; ++i) {
    const glm::vec3 w = projectToWindow(controlPoints[i], width, height);
    // Points exactly on an edge count as inside. The depth test also catches a point behind the
    // camera, whose x and y may still fall within the window after the perspective divide.
    if (w.x < 0 || w.x > static_cast<float>(width) || w.y < 0 || w.y > static_cast<float>(height) ||
        w.z < 0 || w.z > 1) {
      char text[80];
      std::snprintf(text, sizeof text, "%sP%zu at (%.1f, %.1f)", outside.empty() ? "" : ", ", i,
                    static_cast<double>(w.x), static_cast<double>(w.y));
      outside += text;
    }
  }
  return outside;
}
