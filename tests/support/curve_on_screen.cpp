/*
 * Projects the sampler's vertices into screenshot pixels and counts the chords a frame shows in
 * green.
 */
#include "curve_on_screen.h"

#include "projection_oracle.h"
#include "sampled_curve.h"

std::vector<glm::vec2> curveOnScreen(std::uint32_t level, int width, int height) {
  std::vector<glm::vec2> points;
  for (const Point3& p : sampledCurve(level)) {
    points.push_back(projectToScreen(p, width, height));
  }
  return points;
}

int greenChordMiddles(const FrameImage& frame, const std::vector<glm::vec2>& curve) {
  int green = 0;
  // Written as i + 1 < size() because size() - 1 would wrap around for an empty curve.
  for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
    const glm::vec2 mid = (curve[i] + curve[i + 1]) * 0.5f;
    green += hasPixelNear(frame, mid.x, mid.y, 1, isGreen) ? 1 : 0;
  }
  return green;
}
