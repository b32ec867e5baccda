#pragma once
// Procedural wood for the toybox board and tray: growth rings warped by noise, running along x,
// with fine fibres across them.

#include <cmath>
#include <cstdint>

#include "paint/canvas.hpp"
#include "paint/noise.hpp"

namespace assetgen {

class Wood {
 public:
  Wood(paint::Color light, paint::Color dark, std::uint32_t seed)
      : light_(light), dark_(dark), warp_(seed), fibre_(seed + 1) {}

  paint::Color at(float x, float y) const {
    const float warp = warp_.fbm(x * 0.0013f, y * 0.0055f, 3) * 26.0f;
    const float ring = 0.5f + 0.5f * std::sin((y + warp) * 0.085f);
    const float late_wood = ring * ring * ring;
    const float fibre = 0.5f + 0.5f * fibre_.fbm(x * 0.0045f, y * 0.22f, 2);
    const float knot = 0.5f + 0.5f * warp_(x * 0.0009f + 3.0f, y * 0.0009f);
    const float t = 0.50f * late_wood + 0.30f * fibre + 0.20f * knot;
    return paint::mix(light_, dark_, t * 0.85f);
  }

 private:
  paint::Color light_, dark_;
  paint::Noise warp_, fibre_;
};

}  // namespace assetgen
