#pragma once
// The Lumen clear's lights as plain data: the eight flights that carry a light out of the word,
// the tier's light colour and total power, where each light stands at a moment with its radius
// and energy, the fireflies that circle the letters (the same for every clear of a tier) and how
// visible one is. The effect node turns these into stage lamps, glows and the lettering's lights.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace line_clears::lumen {

using engine::Color;
using engine::Vector2;

inline constexpr int MAX_LIGHTS = 8;
inline constexpr Color WARM = Color::hex_rgb(0xFFE8BA);
inline constexpr Color COOL = Color::hex_rgb(0xC8DCF6);
inline constexpr Color FIREFLY_PALE = Color::hex_rgb(0xFFF9D5);
inline constexpr std::uint64_t FIREFLY_SEED = 43861;
// A light at or below this energy is off.
inline constexpr float LIGHT_THRESHOLD = 0.005f;

// One light's way out of the word: where it ends up (board units from its letter), how far it
// swings to the side on the way, how long it lives and how large it is.
struct Flight {
  Vector2 offset;
  float bend = 0.0f;
  float duration = 0.0f;
  float size = 0.0f;
};
inline constexpr std::array<Flight, MAX_LIGHTS> FLIGHTS = {{
    {{148, 104}, -87, 1.11f, 1.05f},
    {{-112, -106}, 44, 1.50f, 0.68f},
    {{57, -143}, -67, 1.27f, 0.81f},
    {{-146, 60}, -68, 1.78f, 1.12f},
    {{146, -49}, 47, 1.00f, 0.62f},
    {{-101, 173}, 85, 1.95f, 1.03f},
    {{47, 157}, -55, 1.39f, 0.74f},
    {{124, -122}, 88, 2.08f, 1.19f},
}};

// WARM at every tier but seven, whose clear is a little cooler.
Color light_tint(int tier);
// 1.90 + 0.84 ln(tier): what all the tier's lights give together at their peaks.
float total_power(int tier);
// Light `index`'s share of the total power at its peak (1.3 for the first from two lines on).
float peak_energy(int tier, int index);

// Light `index` of a tier `t` seconds after the word time, leaving from `origin`.
struct LightPose {
  Vector2 point;
  float radius = 0.0f;
  float energy = 0.0f;
  float envelope = 0.0f;
  float curve = 0.0f;  // how far along its way, 0 to 1
};
LightPose light_pose(int tier, int index, float t, Vector2 origin);

struct Firefly {
  float anchor = 0.0f;  // a fraction along the word
  Vector2 home;
  Vector2 range;
  float angle = 0.0f;
  float speed = 0.0f;
  float delay = 0.0f;
  float life = 0.0f;
  float diameter = 0.0f;
  float pulse = 0.0f;
  Color tint;
};
// 6 + 2 lines of them, drawn from FIREFLY_SEED + lines in a fixed order.
std::vector<Firefly> prepare_fireflies(int line_count, Color tint);
// At `t` seconds after the word time, with the effect at `age` of `lifetime`: all are gone by
// 0.04 s before the lifetime.
float firefly_visibility(const Firefly& fly, float t, float age, float lifetime);
// Its loop's offset from its anchor point and its blink at `t`.
struct FireflyPose {
  Vector2 offset;
  float blink = 0.0f;
};
FireflyPose firefly_pose(const Firefly& fly, float t);

}  // namespace line_clears::lumen
