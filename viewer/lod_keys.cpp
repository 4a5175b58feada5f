// Level-of-detail keys.
#include "lod_keys.h"

#include <cstdint>
#include <limits>

#include "control_points.h"
#include "glut_header.h"

void onKeyboard(unsigned char key, int /*x*/, int /*y*/) {
  if (key == '+') {
    // Wrapping to 0 would break the floor of 2 that the sampler relies on.
    if (levelOfDetail < std::numeric_limits<std::uint32_t>::max()) {
      ++levelOfDetail;
    }
  } else if (key == '-') {
    if (levelOfDetail > minimumLevelOfDetail) {
      --levelOfDetail;
    }
  }
  glutPostRedisplay();
}
