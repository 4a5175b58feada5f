// The keyboard: '+' and '-' change the level of detail, and every key press redraws.
#pragma once

#include <cstdint>

// The fewest samples per segment that '-' leaves.
inline constexpr std::uint32_t minimumLevelOfDetail = 2;

// GLUT keyboard callback. '+' adds one sample per segment (stopping at the largest count rather
// than wrapping), '-' removes one but never goes below 2; other keys change nothing. Every key
// asks GLUT for a redraw. The mouse position x, y is ignored.
void onKeyboard(unsigned char key, int x, int y);
