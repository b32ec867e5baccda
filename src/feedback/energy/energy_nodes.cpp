#include "feedback/energy/energy_nodes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/image.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"
#include "feedback/energy/mesh_clip.hpp"
#include "themes/art/shared/clarity_band_end.hpp"

namespace feedback::energy {

ComboBorderBreath::ComboBorderBreath() : engine::Control("ComboBorderBreath") {
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_size({kSide, kSide});
  paint_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(BORDER_BREATH_SHADER));
  paint_->set_unshaded(true);
  set_material(paint_);
  // A square ring around the frame and nothing inside it: the board's middle costs no glow.
  set_draw_delegate([this](engine::CanvasItem& canvas) {
    constexpr float c = kSide * 0.5f;
    const float h = hole_half_side_;
    // The outer square reaches as far as the glow does now, two units to spare; each of its
    // corners is cut off where |x| + |y| (from the middle) passes the cut.
    const float s = std::min(305.0f + reach_ + 2.0f, c);
    const float a = std::min(corner_cut_, 2.0f * s) - s;
    const auto at = [](float x, float y) { return engine::Vector2{c + x, c + y}; };
    // The outer octagon clockwise from the top edge's left end, the hole's corners clockwise
    // from its top left.
    const std::array<engine::Vector2, 8> outer{at(-a, -s), at(a, -s), at(s, -a), at(s, a),
                                               at(a, s),   at(-a, s), at(-s, a), at(-s, -a)};
    const std::array<engine::Vector2, 4> inner{at(-h, -h), at(h, -h), at(h, h), at(-h, h)};
    std::vector<engine::Vector2> points(outer.begin(), outer.end());
    points.insert(points.end(), inner.begin(), inner.end());
    // A trapezoid along each side and a triangle at each cut corner; neighbours share their
    // corner points, so every pixel is drawn once.
    std::vector<int> indices;
    for (int side = 0; side < 4; ++side) {
      const int o0 = 2 * side, o1 = o0 + 1, o2 = (o0 + 2) % 8;
      const int i0 = 8 + side, i1 = 8 + (side + 1) % 4;
      for (const int k : {o0, o1, i1, o0, i1, i0, o1, o2, i1}) indices.push_back(k);
    }
    cut_at_band(points, indices);
    if (indices.empty()) return;
    std::vector<engine::Vector2> uvs;
    for (const engine::Vector2 p : points) uvs.push_back(p / kSide);
    const std::vector<engine::Color> colors(points.size(), engine::Color(1, 1, 1, 1));
    canvas.draw_mesh(points, uvs, colors, indices);
  });
  hide();
  set_process(false);
}

void ComboBorderBreath::configure(bool enabled, bool moving, int combo, engine::Color tint,
                                  float radius, int theme_index) {
  set_visible(enabled);
  model_.configure(enabled, moving, combo);
  paint_->set_shader_parameter("tint", tint);
  paint_->set_shader_parameter("radius", radius);
  radius_ = radius;
  hole_half_side_ = hole_half_side(radius);
  water_ = theme_index == 8;
  set_process(model_.running());
  write_uniforms();
  // The clarity band is handed to the shader after this, every frame: while the ring breathes
  // (and is drawn anew every frame anyway) the mesh is cut at the band it finds when drawn; a
  // still ring is drawn whole, so a band that moves later cannot leave it cut short.
  if (model_.running() != band_cut_ || model_.running()) queue_redraw();
  band_cut_ = model_.running();
}

void ComboBorderBreath::fit_screen(engine::Vector2 viewport) {
  if (viewport == viewport_) return;
  viewport_ = viewport;
  queue_redraw();
}

void ComboBorderBreath::cut_at_band(std::vector<engine::Vector2>& points,
                                    std::vector<int>& indices) const {
  if (!band_cut_) return;
  const std::optional<float> end = themes::clarity_band_end(*paint_, viewport_.y);
  if (!end) return;
  // Screen rows as a function of the ring's own position: y of the transform to the screen.
  const engine::Transform2D to_screen = get_global_transform_with_canvas();
  clip_mesh(points, indices, {to_screen.x.y, to_screen.y.y}, to_screen.origin.y - *end);
}

float ComboBorderBreath::hole_half_side(float radius) {
  // The ring's shader fades to exactly nothing 8 units inside the frame's rounded square (half
  // side 305, corner radius r); the largest square inside that line, a unit to spare.
  const float r = std::clamp(radius, 0.0f, 305.0f);
  const float inside = r > 8.0f ? 305.0f - r + (r - 8.0f) * 0.70710678f : 297.0f;
  return std::max(inside - 1.0f, 0.0f);
}

float ComboBorderBreath::corner_cut(float radius, float reach) {
  // The glow is gone `reach` units outside the frame: beyond the line tangent at 45 degrees
  // to the corner arc of that outline (radius r + reach about the point 305 - r along both
  // axes), two units to spare.
  const float r = std::clamp(radius, 0.0f, 305.0f);
  return 2.0f * (305.0f - r) + (r + reach) * 1.41421356f + 2.0f;
}

float ComboBorderBreath::glow_blur(float energy, bool water) {
  return (water ? 34.0f : 27.0f) + 18.0f * energy;
}

float ComboBorderBreath::glow_reach(float energy, bool water) {
  // The shader's alpha at the breath's peak, d units outside the frame; from 18 units out it
  // only falls, so the first step of 4 (from the frame) below a quarter of a colour step
  // bounds everything beyond it. A quieter ring is a thinner ring: the low combos' glow
  // is gone long before its fade ends at 164.
  const float e = std::max(energy, 0.0f);
  const float blur = glow_blur(e, water);
  const float peak = 0.028f + 0.17f * e;
  const auto alpha = [&](float d) {
    const float wide = d / (2.9f * blur);
    const float t = std::clamp((d - 120.0f) / 44.0f, 0.0f, 1.0f);
    const float fade = 1.0f - t * t * (3.0f - 2.0f * t);
    return (std::exp(-(d / blur) * (d / blur)) + 0.27f * std::exp(-wide * wide)) * peak * fade;
  };
  float reach = 20.0f;
  while (reach < 164.0f && alpha(reach) >= 0.25f / 255.0f) reach += 4.0f;
  return std::min(reach, 164.0f);
}

void ComboBorderBreath::_process(double delta) {
  model_.tick(delta);
  write_uniforms();
}

void ComboBorderBreath::write_uniforms() {
  const float energy = model_.shader_energy();
  paint_->set_shader_parameter("gain", BorderBreathModel::gain(energy, model_.shader_phase()));
  paint_->set_shader_parameter("inverse_blur", 1.0f / glow_blur(energy, water_));
  const float reach = glow_reach(energy, water_);
  const float cut = corner_cut(radius_, reach);
  if (reach != reach_ || cut != corner_cut_ || hole_half_side_ != drawn_hole_) {
    reach_ = reach;
    corner_cut_ = cut;
    drawn_hole_ = hole_half_side_;
    queue_redraw();
  }
}

void write_vignette_strength(engine::ShaderMaterial& paint, float strength, float tint_alpha) {
  const float s = std::clamp(strength, 0.0f, 1.2f);
  paint.set_shader_parameter("rise_start", 1.32f - 0.42f * s - 0.55f);
  paint.set_shader_parameter("peak", (0.22f + 0.30f * s) * std::min(s * 3.0f, 1.0f) * tint_alpha);
}

std::array<int, 3> vignette_tint_steps(engine::Color tint) {
  // 2^24 - 1 steps: as many as a float number of the material holds exactly.
  const auto step = [](float c) {
    return int(std::lround(double(std::clamp(c, 0.0f, 1.0f)) * 16777215.0));
  };
  return {step(tint.r), step(tint.g), step(tint.b)};
}

void write_vignette_tint(engine::ShaderMaterial& paint, engine::Color tint) {
  const std::array<int, 3> steps = vignette_tint_steps(tint);
  paint.set_shader_parameter("tint_r", steps[0]);
  paint.set_shader_parameter("tint_g", steps[1]);
  paint.set_shader_parameter("tint_b", steps[2]);
}

ComboVignette::ComboVignette() {
  set_name("ComboVignette");
  set_mouse_filter(engine::MouseFilter::Ignore);
}

void ComboVignette::shape(float strength, engine::Vector2 viewport) {
  const std::optional<engine::Rect2> cover = cover_source_ ? cover_source_() : std::nullopt;
  if (strength == strength_ && viewport == viewport_ && cover == drawn_cover_) return;
  strength_ = strength;
  viewport_ = viewport;
  queue_redraw();
}

void ComboVignette::set_cover_source(CoverSource source) {
  cover_source_ = std::move(source);
  queue_redraw();
}

std::optional<engine::Rect2> ComboVignette::local_cover() const {
  if (!drawn_cover_) return std::nullopt;
  const engine::Transform2D to_screen = get_global_transform_with_canvas();
  if (to_screen.x.y != 0.0f || to_screen.y.x != 0.0f) return std::nullopt;
  // Whole pixels inside it: no pixel's centre lies on the hole's edges.
  const engine::Vector2 a{std::ceil(drawn_cover_->position.x), std::ceil(drawn_cover_->position.y)};
  const engine::Vector2 b{std::floor(drawn_cover_->position.x + drawn_cover_->size.x),
                          std::floor(drawn_cover_->position.y + drawn_cover_->size.y)};
  if (!(b.x > a.x && b.y > a.y)) return std::nullopt;
  const engine::Transform2D to_local = to_screen.affine_inverse();
  const engine::Vector2 p = to_local.xform(a), q = to_local.xform(b);
  return engine::Rect2({std::min(p.x, q.x), std::min(p.y, q.y)},
                       {std::fabs(q.x - p.x), std::fabs(q.y - p.y)});
}

void ComboVignette::_draw() {
  const engine::Vector2 size = get_size();
  // As the vignette shader reckons it: no tint at all without strength, and none that can
  // change a pixel inside the ellipse |q * (1, 0.82)| <= clear around the middle (q runs -1
  // to 1 across the viewport): its alpha, edge^2 * (0.22 + 0.3 s) * min(3 s, 1) with edge
  // the smoothstep from reach - 0.55 to reach + 0.35, stays under 0.45 of a colour step there,
  // so it rounds to 0 and the pixel keeps its byte.
  const float s = std::clamp(strength_, 0.0f, 1.2f);
  if (s <= 0.0f || size.x <= 0 || size.y <= 0 || viewport_.x <= 0 || viewport_.y <= 0) return;
  const float faint_edge =
      std::sqrt((0.45f / 255.0f) / ((0.22f + 0.30f * s) * std::min(s * 3.0f, 1.0f)));
  if (faint_edge >= 1.0f) return;
  // The smoothstep's t where it reaches that edge (it rises on 0 to 1), bisected.
  float low = 0.0f, high = 1.0f;
  for (int i = 0; i < 24; ++i) {
    const float t = 0.5f * (low + high);
    (t * t * (3.0f - 2.0f * t) < faint_edge ? low : high) = t;
  }
  // A pixel inside: none near the rim is left out on a rounding.
  const float clear =
      1.32f - 0.42f * s - 0.55f + 0.9f * low - 2.0f / std::min(viewport_.x, viewport_.y);
  // The rectangle's own extent in q.
  const engine::Vector2 bound{1.0f + 6.0f / viewport_.x, 1.0f + 6.0f / viewport_.y};
  // Clear to the corners: nothing to draw.
  if (clear >= std::hypot(bound.x, bound.y * 0.82f)) return;
  constexpr int kSteps = 32;
  std::vector<float> angles;
  for (int i = 0; i < kSteps; ++i) angles.push_back(2.0f * std::numbers::pi_v<float> * float(i) / kSteps);
  // The rectangle's corners among them, so every wedge ends on a single edge.
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float sy : {-1.0f, 1.0f}) {
      float a = std::atan2(sy * bound.y, sx * bound.x);
      if (a < 0) a += 2.0f * std::numbers::pi_v<float>;
      angles.push_back(a);
    }
  }
  std::sort(angles.begin(), angles.end());
  angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
  // From q to the node's own units: q = 0 at the viewport's middle, the node 3 pixels past it.
  const auto local = [&](engine::Vector2 q) {
    const engine::Vector2 screen = (q * 0.5f + engine::Vector2(0.5f, 0.5f)) * viewport_;
    return (screen + engine::Vector2(3, 3)) * size / (viewport_ + engine::Vector2(6, 6));
  };
  std::vector<engine::Vector2> points, uvs;
  for (const float a : angles) {
    const float c = std::cos(a), n = std::sin(a);
    const float inner = clear / std::sqrt(c * c + 0.6724f * n * n);
    const float outer = std::min(std::fabs(c) > 1e-6f ? bound.x / std::fabs(c) : 1e9f,
                                 std::fabs(n) > 1e-6f ? bound.y / std::fabs(n) : 1e9f);
    points.push_back(local(engine::Vector2(c, n) * inner));
    points.push_back(local(engine::Vector2(c, n) * outer));
  }
  for (const engine::Vector2 p : points) uvs.push_back(p / size);
  std::vector<int> indices;
  const int count = int(angles.size());
  for (int i = 0; i < count; ++i) {
    const int a = 2 * i, b = 2 * ((i + 1) % count);
    for (const int k : {a, a + 1, b + 1, a, b + 1, b}) indices.push_back(k);
  }
  // Under what is painted over it opaquely the vignette shows nowhere.
  drawn_cover_ = cover_source_ ? cover_source_() : std::nullopt;
  if (const std::optional<engine::Rect2> hole = local_cover()) {
    cut_out_rect(points, indices, *hole);
    uvs.clear();
    for (const engine::Vector2 p : points) uvs.push_back(p / size);
  }
  const std::vector<engine::Color> colors(points.size(), get_color());
  draw_mesh(points, uvs, colors, indices);
}

const std::shared_ptr<engine::Texture>& SatisfactionFX::quad_texture() {
  static const std::shared_ptr<engine::Texture> texture =
      engine::Texture::from_image(engine::Image::filled(64, 64, 0xFFFFFFFFu));
  return texture;
}

SatisfactionFX::SatisfactionFX(std::uint64_t seed)
    : engine::InstancedQuads("PlacementAndClearDetails"), model_(seed) {
  set_instance_count(SatisfactionModel::LIMIT);
  set_visible_instance_count(0);
  set_quad_size({2, 2});
  // A plain white square gives the shader its 0 to 1 coordinates across each quad.
  set_texture(quad_texture());
  auto paint = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(SATISFACTION_SHADER));
  paint->set_unshaded(true);
  set_material(paint);
  set_process(false);
}

void SatisfactionFX::configure(bool allowed, bool reduce) {
  const bool had = model_.running();
  model_.configure(allowed, reduce);
  if (had && !model_.running()) clear();
}

void SatisfactionFX::clear() {
  model_.clear();
  set_visible_instance_count(0);
  set_process(false);
}

void SatisfactionFX::burst(engine::Vector2 point, engine::Color tint, int theme, int amount,
                           float power) {
  if (model_.burst(point, tint, theme, amount, power) == 0) return;
  upload();
  set_process(model_.running());
}

void SatisfactionFX::_process(double delta) {
  model_.tick(delta);
  upload();
  if (!model_.running()) set_process(false);
}

void SatisfactionFX::upload() {
  const auto& particles = model_.particles();
  for (std::size_t i = 0; i < particles.size(); ++i) {
    const SatisfactionInstance d = SatisfactionModel::instance_of(particles[i]);
    const float c = std::cos(d.angle) * d.half_side, s = std::sin(d.angle) * d.half_side;
    set_instance_transform(int(i), engine::Transform2D({c, s}, {-s, c}, d.origin));
    set_instance_color(int(i), d.color);
    set_instance_custom_data(int(i), d.custom);
  }
  set_visible_instance_count(int(particles.size()));
}

}  // namespace feedback::energy
