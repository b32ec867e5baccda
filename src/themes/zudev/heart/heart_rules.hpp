#pragma once
// The clay score heart's rules without any drawing: how much the combo swells it, its pose from
// the beat and the hit, where its three forms stand around the score label, when the combo's
// rise throws a ring of crumbs and what those crumbs are. The heart node places its bodies and
// the view's crumbs from these.

#include <array>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/math3d.hpp"

namespace themes {

struct ClayHeartConstants {
  static constexpr engine::Color PINK = engine::Color::hex_rgb(0xEF408B);
  static constexpr float BASE_SCALE = 1.22f;
  static constexpr float BASE_HEIGHT = 0.30f;
  static constexpr float CRUMB_HEIGHT = 0.35f;
  static constexpr float CRUMB_RING = 46.0f;  // layout units from the centre
  static constexpr int BURST_CRUMBS = 16;
  static constexpr float CULL_MARGIN = 1.0f;
  // How far the clay shader's press moves a heart body's vertices at most, in its units.
  static constexpr float VERTEX_REACH = 0.25f;
  // The clay form of each body and its offset from the heart's centre before scaling: the
  // lower tip and the two upper lobes of the flat heart's diamonds.
  static constexpr std::array<int, 3> FORMS{2, 4, 7};
  static constexpr std::array<engine::Vector2, 3> OFFSETS{engine::Vector2{0.0f, 19.0f}, engine::Vector2{-35.3f, -16.3f},
                                                          engine::Vector2{35.3f, -16.3f}};
  // Each body turned a quarter of a right angle about the vertical, then scaled on the scene's axes.
  static constexpr float TURN = 0.78539816f;
  static constexpr engine::Vector3 SHAPE{0.68f, 0.78f, 0.72f};
};

// ln(1 + combo) / ln 51, clamped to 0 to 1: 0 at combo 0, 1 from 50 on.
float clay_heart_energy(int combo_level);

struct ClayHeartPose {
  float scale = ClayHeartConstants::BASE_SCALE;
  float height = ClayHeartConstants::BASE_HEIGHT;  // world y of all three bodies
  float press = 0.0f;                              // the clay's press uniform
};
// The pose at energy `energy`, beat `pulse` and hit `hit` (each 0 to 1).
ClayHeartPose clay_heart_pose(float energy, float pulse, float hit);

// The heart's centre: 4 units below the score label's centre.
engine::Vector2 clay_heart_centre(engine::Rect2 score_label);
// Where body `index` stands in the layout for a heart of scale `scale` around `centre`.
engine::Vector2 clay_heart_body_point(engine::Vector2 centre, float scale, int index);

// Remembers the combo of the last active frame and says when a rise bursts: never in the first
// active frame after an inactive one, never under reduced motion, once per rising frame.
struct ClayHeartBurstWatch {
  int previous_combo = -1;
  bool sync(bool active, int combo_level, bool reduced_motion);
};

// One burst crumb, still in layout terms: the node lifts `point` to `height` in the scene.
struct ClayHeartCrumb {
  engine::Vector2 point;
  float height = ClayHeartConstants::CRUMB_HEIGHT;
  engine::Vector3 size;
  float angle = 0.0f;
  float life = 0.0f;
  engine::Vector3 velocity;  // layout x to scene x, layout y to scene z
};
// The crumbs of one burst around `centre` at the view's `clock`, no more than `room` of them.
std::vector<ClayHeartCrumb> clay_heart_burst(engine::Vector2 centre, float clock, int room);

}  // namespace themes
