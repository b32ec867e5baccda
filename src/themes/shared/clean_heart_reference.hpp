#pragma once
// CPU reference of the plain score heart's pixel shader: the same steps in the same order, so
// the GPU version can be compared against it pixel by pixel.

#include "engine/core/math.hpp"

namespace themes {

struct CleanHeartParams {
  engine::Color tint{1.0f, 0.18f, 0.42f, 1.0f};
  float energy = 0.0f;    // combo energy 0..1
  float clock = 0.0f;     // seconds; moves the shine
  float animated = 1.0f;  // 0 hides the shine
  float pulse = 0.0f;     // heartbeat 0..1
  float hit = 0.0f;       // flash after a clear 0..1
  engine::Vector2 canvas_size{420.0f, 360.0f};
};

// Signed distance to the three-square heart (negative inside), in heart units: p is measured
// from the rectangle's centre in units of 1.22 pixels, y downward.
float clean_heart_distance(engine::Vector2 p);

// Colour and alpha at `uv` (0,0 top left to 1,1 bottom right), clamped to 0..1 as a frame
// buffer stores it; colour is not premultiplied.
engine::Color clean_heart_pixel(engine::Vector2 uv, const CleanHeartParams& params);

}  // namespace themes
