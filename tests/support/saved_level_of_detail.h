// Keeps a test's changes to the level of detail to itself: tests that share a process would
// otherwise start from whatever level the one before left.
#pragma once

#include <cstdint>

#include "control_points.h"

class SavedLevelOfDetail {
 public:
  SavedLevelOfDetail() : saved_(levelOfDetail) {}
  ~SavedLevelOfDetail() { levelOfDetail = saved_; }
  SavedLevelOfDetail(const SavedLevelOfDetail&) = delete;
  SavedLevelOfDetail& operator=(const SavedLevelOfDetail&) = delete;

 private:
  std::uint32_t saved_;
};
