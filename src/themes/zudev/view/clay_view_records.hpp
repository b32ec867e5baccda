#pragma once
// The clay view's transient records (clear effects, stains, crumbs), the model entry of a 2D
// tile it follows, and its diagnostic report. Field names are the records' keys.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/math3d.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Control;
class MeshNode3D;
}  // namespace engine

namespace themes {

struct ClayViewModel {
  engine::MeshNode3D* node = nullptr;  // "Tile_" + the tile's instance id
  engine::Control* square = nullptr;
  engine::ObjectId square_id;  // the square, while it still exists
  int variant = -1;
  engine::Color tint{0, 0, 0, 0};
  std::optional<int> frame;
  std::optional<float> pressure;
};

// The release record a dropped tray piece carries as its "pc_release" entry: when it was let
// go (millisecond tick), whether its target takes it, and how far it had been lifted.
struct ClayRelease {
  std::int64_t time = 0;
  bool valid = false;
  double pickup = 0.0;
};

struct ClayViewEffect {
  std::string kind = "clear";
  engine::MeshNode3D* body = nullptr;
  engine::Vector3 base_position;
  int variant = 0;
  engine::Color tint;
  int cell = 0;
  float start = 0.0f;
  float life = 0.0f;
  bool stamped = false;
};

struct ClayViewStain {
  engine::Vector2 point;  // world x and z
  engine::Color tint;
  int variant = 0;
  float time = 0.0f;
  float fade_time = 0.0f;
  float radius = 0.0f;
};

struct ClayViewCrumb {
  engine::Vector3 position;
  engine::Vector3 size;
  float angle = 0.0f;
  float start = 0.0f;
  float life = 0.0f;
  engine::Color tint;
  engine::Vector3 velocity;
  bool combo = false;
};

struct ClayViewReport {
  double setup_ms = 0.0;
  bool presentation_ready = false;
  std::string viewport;  // "(width, height)"
  float render_scale = 1.0f;
  int placed_meshes = 0;
  int bound_models = 0;
  int clear_events = 0;
  int live_effects = 0;
  int live_stains = 0;
  int live_crumbs = 0;
  int emitted_crumbs = 0;
  std::string ghost = "single soft footprint, no cell frames";
  float clear_life_seconds = 0.55f;
  float puddle_fade_seconds = 5.5f;
  float contrast = 1.045f;
  bool pom = false;
  float normal_strength = 0.80f;
  float roughness_reduction = 0.080f;
  std::vector<float> light_position;
  std::string renderer;
};

}  // namespace themes
