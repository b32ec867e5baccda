#pragma once
// Smeared clay as a height field: overlapping thumb and spatula strokes running mostly from the
// lower left to the upper right, each a shallow trough with raised lips and a ridge of pushed
// clay at its end, with fine streaks along it and a few small pits.

#include "paint/distance.hpp"

namespace assetgen {

struct SmearSettings {
  int width = 512;
  int height = 910;
  unsigned seed = 1;
  int strokes = 90;
  float stroke_length = 150.0f;  // mean, pixels
  float stroke_width = 44.0f;
  int pits = 24;
};

// Heights about -1..1.
paint::Field clay_smears(const SmearSettings& settings);

// The field lit from the upper left, 0..1 around a mid grey.
paint::Field lit_relief(const paint::Field& heights, float relief);

// Maps values onto a wanted distribution: the given lowest and highest value, and the band that
// holds the middle 90 per cent, keeping the order of the values.
void fit_distribution(paint::Field& values, float lowest, float p05, float mean, float p95, float highest);

}  // namespace assetgen
