#include "feedback/nodes/juice_rings.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "feedback/curve_detail.hpp"
#include "feedback/nodes/fitted_curves.hpp"

namespace feedback {

namespace {

constexpr const char* SHADER_PATH = "feedback/juice_ring";
constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
constexpr float GLOW_WIDTH = 12.0f;
constexpr float LINE_WIDTH = 2.0f;
constexpr int MOST_POINTS = 41;
// Quads round a ring's band: their chords stay inside what they must cover.
constexpr int BAND_QUADS = 16;
// Each ring's UVs are shifted by this many units per slot, so the shader finds its values.
constexpr float SLOT_SHIFT = 1024.0f;

struct RingShape {
  float radius = 0.0f;
  float fade = 0.0f;
};

RingShape shape_of(const JuiceRing& ring) {
  const float t = std::clamp(ring.age / JuiceFX::RING_LIFE, 0.0f, 1.0f);
  const float reach = 1.0f - std::pow(1.0f - t, 3.0f);
  return {JuiceFX::RING_START_RADIUS + (ring.radius - JuiceFX::RING_START_RADIUS) * reach,
          1.0f - t};
}

// The chords `draw_fitted_arc` gives a full turn of `width` at `alpha`.
int turn_chords(float radius, float width, float alpha) {
  return curve_chords(radius + 0.5f * width + 0.5f, kTurn, alpha, 4, MOST_POINTS - 1);
}

}  // namespace

void paint_ring_polylines(engine::CanvasItem& canvas, const JuiceRing& ring) {
  const RingShape s = shape_of(ring);
  draw_fitted_arc(canvas, ring.p, s.radius, 0.0f, kTurn, MOST_POINTS,
                  ring.color.with_alpha(s.fade * 0.08f), GLOW_WIDTH);
  draw_fitted_arc(canvas, ring.p, s.radius, 0.0f, kTurn, MOST_POINTS,
                  ring.color.lightened(0.4f).with_alpha(s.fade * 0.5f), LINE_WIDTH);
}

JuiceRings::JuiceRings(const JuiceFX& model) : engine::Node2D("JuiceRings"), model_(model) {
  material_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(SHADER_PATH));
  if (material_->get_shader()->is_valid()) {
    set_material(material_);
  } else {
    set_use_parent_material(true);  // the polylines wear the layer's material
  }
}

void JuiceRings::wear_layer_material() {
  const engine::CanvasItem* layer = get_parent_item();
  const auto* worn = dynamic_cast<const engine::ShaderMaterial*>(
      layer ? layer->get_effective_material() : nullptr);
  if (worn == nullptr) return;
  // The layer's material (in the game the fade near the tray) cannot shade the rings, so their
  // shader fades the same way from the same values, set here fresh each time they draw.
  for (const auto& [name, value] : worn->parameters()) {
    material_->set_shader_parameter_if_present(name, value);
  }
  material_->set_unshaded(worn->is_unshaded());
}

void JuiceRings::_draw() {
  const auto& rings = model_.rings();
  if (rings.empty()) return;
  if (!material_->get_shader()->is_valid()) {
    for (const JuiceRing& ring : rings) paint_ring_polylines(*this, ring);
    return;
  }
  wear_layer_material();
  const float scale = get_global_transform_with_canvas().length_scale();
  std::vector<engine::ShaderVec4> values(JuiceFX::RING_LIMIT, engine::ShaderVec4{});
  const float edge_px = 0.5f * GLOW_WIDTH * scale + 1.0f;  // the glow's reach, a pixel spare
  const float band_squeeze = std::cos(0.5f * kTurn / BAND_QUADS);
  for (std::size_t i = 0; i < rings.size() && i < values.size(); ++i) {
    const JuiceRing& ring = rings[i];
    const RingShape s = shape_of(ring);
    const int glow = turn_chords(s.radius, GLOW_WIDTH, s.fade * 0.08f);
    const int line = turn_chords(s.radius, LINE_WIDTH, s.fade * 0.5f);
    values[i] = {s.radius, s.fade, float(glow), float(line)};
    // The band holds both polygons' strokes: in to the deepest chord, out past the corners.
    const float reach = edge_px / std::max(scale, 1e-3f);
    const float fewest = float(std::min(glow, line));
    const float inner =
        std::max(0.0f, s.radius * std::cos(0.5f * kTurn / fewest) - reach);
    const float outer = (s.radius + reach / std::cos(0.5f * kTurn / fewest)) / band_squeeze;
    const engine::Vector2 shift(SLOT_SHIFT * float(i), 0.0f);
    const engine::Color tint = ring.color.with_alpha(1.0f);
    for (int k = 0; k < BAND_QUADS; ++k) {
      const engine::Vector2 a = engine::Vector2::from_angle(kTurn * float(k) / BAND_QUADS);
      const engine::Vector2 b = engine::Vector2::from_angle(kTurn * float(k + 1) / BAND_QUADS);
      const std::array<engine::Vector2, 4> from_centre{a * inner, a * outer, b * outer, b * inner};
      std::array<engine::Vector2, 4> points, uvs;
      for (std::size_t j = 0; j < 4; ++j) {
        points[j] = ring.p + from_centre[j];
        uvs[j] = from_centre[j] + shift;
      }
      draw_polygon(points, std::array<engine::Color, 1>{tint}, uvs);
    }
  }
  material_->set_shader_parameter("rings", values);
  material_->set_shader_parameter("scale", scale);
}

}  // namespace feedback
