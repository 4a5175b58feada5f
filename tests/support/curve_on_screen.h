// Where the curve should appear in a window, and whether a frame shows it there.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "frame_image.h"

// The curve's vertices at `level`, projected independently into a width x height screenshot.
std::vector<glm::vec2> curveOnScreen(std::uint32_t level, int width, int height);

// How many chords of `curve` have a green pixel at their middle.
int greenChordMiddles(const FrameImage& frame, const std::vector<glm::vec2>& curve);
