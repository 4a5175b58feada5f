/*
 * Builds the expected camera and perspective matrices with GLM and runs world points through both.
 */
#include "projection_oracle.h"

#include <glm/gtc/matrix_transform.hpp>

glm::mat4 expectedProjection(int width, int height) {
  // A height of 0 counts as 1, which keeps the division finite.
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
  // In a window 600 high, w.y = 150 becomes 450 from the top.
  return {w.x, static_cast<float>(height) - w.y};
}
