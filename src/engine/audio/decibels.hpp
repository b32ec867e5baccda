#pragma once
// Conversions between decibels and linear gain. Silence is -inf dB and gain 0.

#include <cmath>
#include <limits>

namespace engine {

inline float db_to_linear(float db) {
  if (std::isnan(db)) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

inline float linear_to_db(float linear) {
  if (!(linear > 0.0f)) return -std::numeric_limits<float>::infinity();
  return 20.0f * std::log10(linear);
}

}  // namespace engine
