// Prints what the program's own keyboard handler does to the level of detail, for the check
// that the docs and the manual page describe the keys as they are
// (tests/checks/check_docs_numbers.py):
//   start L    the level at start-up
//   plus L     after one '+' from there
//   minus L    after one '-' from there
//   floor L    where '-', pressed again and again, stops
// It opens a window of the viewer's (on an X display): each key asks GLUT for a redraw.
#include <cstdint>
#include <cstdio>

#include "control_points.h"
#include "glut_header.h"
#include "lod_keys.h"
#include "viewer_window.h"

namespace {

std::uint32_t afterKey(std::uint32_t from, unsigned char key) {
  levelOfDetail = from;
  onKeyboard(key, 0, 0);
  return levelOfDetail;
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint32_t start = levelOfDetail;
  glutInit(&argc, argv);
  glutInitDisplayMode(windowDisplayMode);
  glutInitWindowSize(windowWidth, windowHeight);
  glutCreateWindow(windowTitle);
  std::printf("start %u\nplus %u\nminus %u\n", start, afterKey(start, '+'), afterKey(start, '-'));
  std::uint32_t level = start;
  for (std::uint32_t lower = afterKey(level, '-'); lower != level; lower = afterKey(level, '-')) {
    level = lower;
  }
  std::printf("floor %u\n", level);
  return 0;
}
