#include "themes/zudev/view/clay_forms.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/dice.hpp"
#include "engine/core/math3d.hpp"
#include "themes/zudev/view/clay_frame.hpp"

namespace themes {
namespace {

using engine::Dice;
using engine::Vector2;
using engine::Vector3;

float signed_pow(float v, float e) {
  return std::copysign(std::pow(std::fabs(v), e), v);
}

// The shape of one lump: a rounded block (a superellipsoid) a little narrower at its foot,
// leaning and dented by a few soft bumps.
struct Lump {
  float half_x, half_z, half_y;
  float side_round, top_round;  // exponents: smaller is boxier
  float foot;                   // how much narrower the foot is than the middle
  float lean_x, lean_z;
  float phase[4];
  float amount[4];

  explicit Lump(int index) {
    Dice dice{0x6c61u * 977u + static_cast<std::uint32_t>(index) * 7919u + 13u};
    for (int k = 0; k < 8; ++k) dice.next();
    half_x = dice.range(0.405f, 0.43f);
    half_z = dice.range(0.405f, 0.43f) * ClayFrame::Z_STEP / ClayFrame::CELL;
    half_y = dice.range(0.16f, 0.185f);
    side_round = dice.range(0.38f, 0.52f);
    top_round = dice.range(0.42f, 0.58f);
    foot = dice.range(0.05f, 0.10f);
    lean_x = dice.range(-0.018f, 0.018f);
    lean_z = dice.range(-0.018f, 0.018f);
    for (int k = 0; k < 4; ++k) {
      phase[k] = dice.range(0.0f, engine::kTau);
      amount[k] = dice.range(0.004f, 0.011f);
    }
  }

  // The surface point at latitude t (-pi/2 foot to +pi/2 top) and longitude a.
  Vector3 at(float t, float a) const {
    const float c = std::cos(t), s = std::sin(t);
    const float ring = signed_pow(std::fabs(c), top_round);
    const float y = signed_pow(s, top_round);
    const float narrow = 1.0f - foot * std::max(-y, 0.0f);
    float x = half_x * ring * narrow * signed_pow(std::cos(a), side_round);
    float z = half_z * ring * narrow * signed_pow(std::sin(a), side_round);
    // Soft dents and swellings, fading toward the flat foot.
    const float bump = amount[0] * std::sin(2.0f * a + phase[0]) * ring +
                       amount[1] * std::sin(3.0f * a + 2.0f * t + phase[1]) +
                       amount[2] * std::cos(5.0f * a - t + phase[2]) * ring +
                       amount[3] * std::sin(4.0f * t + phase[3]);
    const float grow = 1.0f + bump / std::max(half_x, 0.01f);
    x *= grow;
    z *= grow;
    const float height = half_y * y * (1.0f + 0.5f * bump / half_y * std::max(y, 0.0f));
    const float up = (y + 1.0f) * 0.5f;  // 0 at the foot, 1 on top
    return {x + lean_x * up, height, z + lean_z * up};
  }
};

}  // namespace

engine::MeshArrays clay_form_arrays(int index) {
  constexpr int kSegments = 24;  // around
  constexpr int kRings = 12;     // foot to top
  const Lump lump(index);
  engine::MeshArrays arrays;
  const float eps = 1e-3f;
  for (int ring = 0; ring <= kRings; ++ring) {
    const float t = -engine::kPi / 2 + engine::kPi * static_cast<float>(ring) / kRings;
    for (int segment = 0; segment <= kSegments; ++segment) {
      const float a = engine::kTau * static_cast<float>(segment) / kSegments;
      const Vector3 p = lump.at(t, a);
      Vector3 normal;
      if (ring == 0 || ring == kRings) {
        normal = {0.0f, ring == 0 ? -1.0f : 1.0f, 0.0f};
      } else {
        const Vector3 along_t = lump.at(t + eps, a) - lump.at(t - eps, a);
        const Vector3 along_a = lump.at(t, a + eps) - lump.at(t, a - eps);
        normal = along_t.cross(along_a).normalized();
      }
      arrays.positions.push_back(p);
      arrays.normals.push_back(normal);
      arrays.uvs.push_back({static_cast<float>(segment) / kSegments,
                            1.0f - static_cast<float>(ring) / kRings});
    }
  }
  const int width = kSegments + 1;
  for (int ring = 0; ring < kRings; ++ring) {
    for (int segment = 0; segment < kSegments; ++segment) {
      const auto a = static_cast<std::uint32_t>(ring * width + segment);
      const std::uint32_t b = a + 1, c = a + width, d = c + 1;
      // Each triangle turned so that it faces out, the way its corners' normals point.
      auto add = [&](std::uint32_t i, std::uint32_t j, std::uint32_t k) {
        const Vector3& p = arrays.positions[i];
        const Vector3 face = (arrays.positions[j] - p).cross(arrays.positions[k] - p);
        if (face.length_squared() < 1e-14f) return;  // collapsed at a pole
        const Vector3 n = arrays.normals[i] + arrays.normals[j] + arrays.normals[k];
        if (face.dot(n) >= 0.0f) {
          arrays.indices.insert(arrays.indices.end(), {i, j, k});
        } else {
          arrays.indices.insert(arrays.indices.end(), {i, k, j});
        }
      };
      add(a, b, c);
      add(b, d, c);
    }
  }
  return arrays;
}

engine::MeshArrays clay_floor_arrays() {
  return engine::make_plane_mesh({42.0f, 42.0f}, 80, 128)->arrays();
}

}  // namespace themes
