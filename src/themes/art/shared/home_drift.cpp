/*
 * Fills a page with drifting squares whose pose is computed afresh from one clock rather than
 * added up frame by frame. configure rebuilds the items and three parallel lists (tiles, rest
 * points, scales) that share one index; place turns an index and the clock into position, rotation
 * and scale. Under reduced motion processing is off and the rest pose set by configure stays.
 */
#include "themes/art/shared/home_drift.hpp"

#include <cmath>

#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"

namespace themes {

namespace {

// The square reaches 18 + 10 = 28 units from its centre at 45. At the largest softness configure
// gives, 6.5, the fade ends 1.8 * 6.5 = 11.7 further out, at 39.7, still inside the 45-unit half
// side, so the rectangle's edge never cuts it.
constexpr const char* kSoftCode = R"(// A soft rounded square, brighter toward its top left.
uniform vec4 tint = vec4(1.0);
uniform float softness = 2.5;
uniform float opacity = 0.2;

void fragment() {
  vec2 p = LOCAL_POSITION - vec2(45.0);
  vec2 q = abs(p) - vec2(18.0);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 10.0;
  float shape = 1.0 - smoothstep(-softness, 1.8 * softness, d);
  vec3 colour = tint.rgb * (0.82 + clamp((-p.x - p.y) / 80.0, -0.2, 0.2));
  COLOR = vec4(colour, shape * opacity);
}
)";

// Must stay twice the 45 that the shader subtracts, or the shape sits off centre.
constexpr float kSoftSide = 90.0f;

}  // namespace

ButterHomeDrift::ButterHomeDrift() : engine::Control("ButterDrift") {
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_process(false);
}

const std::shared_ptr<engine::Shader>& ButterHomeDrift::soft_shader() {
  static const std::shared_ptr<engine::Shader> shader =
      engine::Shader::from_source(kSoftCode, "home_drift_soft");
  return shader;
}

// The first matching rule wins: look 5 cycles its three greys, a butter look has one tint, an
// empty palette falls back to the accent (which also keeps the modulo below from dividing by
// zero), and otherwise the palette repeats.
engine::Color ButterHomeDrift::item_tint(const BoardLook& look, int look_id, int i) {
  if (look_id == 5) {
    static constexpr std::array<engine::Color, 3> kChrome{rgb(0xDCE2E7), rgb(0x9DA9B5),
                                                          rgb(0xEFF5FA)};
    return kChrome[std::size_t(i % 3)];
  }
  if (look.butter) return rgb(0xFFE879);
  if (look.palette.empty()) return look.accent;
  return look.palette[i % look.palette.size()];
}

void ButterHomeDrift::configure(const BoardLook& look, int look_id, bool reduce,
                                const TileMaker& make_tile) {
  reduced_ = reduce;
  // The list holds bare pointers to children the node owns, so it is emptied as soon as they are
  // queued for deletion.
  for (engine::Control* tile : tiles_) tile->queue_free();
  tiles_.clear();
  points_.clear();
  scales_.clear();
  for (int i = 0; i < ITEM_COUNT; ++i) {
    const engine::Color tint = item_tint(look, look_id, i);
    std::unique_ptr<engine::Control> item;
    if (is_game_tile(i) && make_tile) item = make_tile(tint);
    // Also catches a game tile slot whose maker is unset or returned null, so the count of items
    // stays the same.
    if (!item) {
      auto soft = std::make_unique<engine::ColorRect>();
      soft->set_size({kSoftSide, kSoftSide});
      auto material = std::make_shared<engine::ShaderMaterial>(soft_shader());
      material->set_unshaded(true);
      material->set_shader_parameter("tint", tint);
      material->set_shader_parameter("softness", 2.5f + 2.0f * float(i % 3));
      material->set_shader_parameter("opacity", 0.20f + 0.075f * float(i % 3));
      soft->set_material(std::move(material));
      item = std::move(soft);
    }
    item->set_mouse_filter(engine::MouseFilter::Ignore);
    tiles_.push_back(add_child(std::move(item)));
    points_.push_back(REST_POINTS[std::size_t(i)]);
    scales_.push_back(0.34f + 0.11f * float(i % 3));
    // Reads the point and scale at this index, so it has to follow both pushes.
    place(i);
  }
  set_process(!reduced_);
}

void ButterHomeDrift::place(int i) {
  engine::Control& item = *tiles_[std::size_t(i)];
  const float fi = float(i);
  const float rest_rotation = 0.20f + 0.14f * float(i % 3);
  const float rest_scale = scales_[std::size_t(i)];
  if (reduced_) {
    item.set_position(points_[std::size_t(i)]);
    item.set_rotation(rest_rotation);
    item.set_scale({rest_scale, rest_scale});
    return;
  }
  const float c = float(clock_);
  // Items differ in pace (0.34, 0.385 or 0.43) and in phase by index, so they don't sway in step.
  // The offset stays within 15 units across and 23 down from the rest point.
  const float s = 0.34f + 0.045f * float(i % 3);
  item.set_position(points_[std::size_t(i)] +
                    engine::Vector2(15.0f * std::sin(s * c + fi), 23.0f * std::cos(0.81f * s * c + 2 * fi)));
  item.set_rotation(rest_rotation + 0.13f * std::sin(0.29f * c + 1.7f * fi));
  const float scale = rest_scale * (1.0f + 0.04f * std::sin(0.31f * c + fi));
  item.set_scale({scale, scale});
}

void ButterHomeDrift::_process(double delta) {
  if (reduced_) return;
  // A long frame moves the clock by at most 0.05 s, so a half-second stall causes no jump; a
  // negative delta counts as 0.
  clock_ += std::min(std::max(delta, 0.0), STEP_CAP);
  for (int i = 0; i < int(tiles_.size()); ++i) place(i);
}

}  // namespace themes
