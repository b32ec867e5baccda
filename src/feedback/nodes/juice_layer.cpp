#include "feedback/nodes/juice_layer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "engine/render/texture.hpp"
#include "feedback/curve_detail.hpp"
#include "feedback/nodes/fitted_curves.hpp"

namespace feedback {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTurn = 2.0f * kPi;

float smoothstep(float a, float b, float x) {
  const float u = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return u * u * (3.0f - 2.0f * u);
}

Vector2 polar(float angle, float radius) {
  return Vector2{std::cos(angle), std::sin(angle)} * radius;
}

}  // namespace

JuiceLayer::JuiceLayer(std::uint64_t seed) : engine::Node2D("JuiceFX"), model_(seed) {
  set_z_index(Z_INDEX);
  rings_ = make_child<JuiceRings>(model_);
  particles_ = make_child<JuiceParticles>(model_);
}

void JuiceLayer::redraw() {
  queue_redraw();
  rings_->queue_redraw();
  particles_->queue_redraw();
}

void JuiceLayer::_enter_tree() {
  engine::Node2D::_enter_tree();
  set_process(!model_.empty());
}

void JuiceLayer::set_look_flags(bool plush, bool rounded, bool glass) {
  model_.set_look_flags(plush, rounded, glass);
}

void JuiceLayer::burst(const BurstRequest& request) {
  model_.burst(request);
  if (observer_ != nullptr) observer_->burst(request);
  wake();
}

void JuiceLayer::ring(const RingRequest& request) {
  model_.ring(request);
  if (observer_ != nullptr) observer_->ring(request);
  wake();
}

void JuiceLayer::line_edge(const LineEdgeRequest& request) {
  model_.line_edge(request);
  if (observer_ != nullptr) observer_->line_edge(request);
  wake();
}

void JuiceLayer::accent(const AccentRequest& request) {
  model_.accent(request);
  if (observer_ != nullptr) observer_->accent(request);
  wake();
}

void JuiceLayer::clear_chips() {
  model_.clear_chips();
  if (observer_ != nullptr) observer_->clear_chips();
  wake();
}

void JuiceLayer::clear() {
  model_.clear();
  set_process(false);
  redraw();
}

void JuiceLayer::wake() {
  set_process(!model_.empty());
  redraw();
}

void JuiceLayer::_process(double delta) {
  model_.update(delta);
  redraw();
  if (model_.empty()) set_process(false);
}

void JuiceLayer::_draw() {
  for (const JuiceMotif& motif : model_.motifs()) draw_motif(motif);
  for (const JuiceLineEdge& edge : model_.line_edges()) draw_line_edge(edge);
  // The rings and then the particles draw in the children above this drawing.
}

void JuiceLayer::draw_line_edge(const JuiceLineEdge& edge) {
  if (edge.age <= 0.0f || edge.art == nullptr) return;
  const float t = std::clamp(edge.age / edge.life, 0.0f, 1.0f);
  const float alpha = smoothstep(0.0f, 0.14f, t) * std::pow(1.0f - t, 1.5f);
  const float lines = float(edge.lines);
  const int sprites = edge.lines == 1 ? 1 : (edge.lines <= 3 ? 2 : 3);
  // The outward direction turned a quarter turn counter-clockwise on screen: right becomes up.
  const Vector2 side{edge.out.y, -edge.out.x};
  for (int i = 0; i < sprites; ++i) {
    const float fi = float(i);
    const Vector2 centre = edge.p + edge.out * (4.0f + (18.0f + 5.0f * lines + 7.0f * fi) * t) +
                           side * ((fi - 0.7f) * (7.0f + 17.0f * t));
    const float half = (6.0f + 0.9f * lines - fi) * (1.0f - 0.30f * t);
    draw_texture_rect(edge.art, {centre - Vector2{half, half}, {2 * half, 2 * half}}, false,
                      edge.tint.with_alpha(alpha * 0.86f));
  }
}

void JuiceLayer::draw_motif(const JuiceMotif& motif) {
  const float t = std::clamp(motif.age / JuiceFX::MOTIF_LIFE, 0.0f, 1.0f);
  const float fade = std::pow(1.0f - t, 1.6f);
  const float power = motif.power;
  const Vector2 c = motif.p;
  const Color tint = motif.color;
  switch (motif.kind) {
    case 1: {  // Neon: two hexagon outlines
      for (int k = 0; k < 2; ++k) {
        const float radius = std::max(3.0f, (18.0f + 82.0f * t - 12.0f * float(k)) * power);
        std::array<Vector2, 7> hexagon;
        for (int i = 0; i < 7; ++i) hexagon[std::size_t(i)] = c + polar(kTurn * float(i) / 6.0f + 0.15f * t, radius);
        draw_polyline(hexagon, tint.with_alpha(fade * 0.08f), 14.0f, true);
        draw_polyline(hexagon, tint.with_alpha(fade * 0.65f), 2.2f, true);
      }
      break;
    }
    case 2: {  // Apricot: six pearls
      const Color pearl = tint.lerp(Color::hex_rgb(0xFFD9AA), 0.55f);
      const float r = (8.0f - 5.0f * t) * power;
      for (int i = 0; i < 6; ++i) {
        const Vector2 p = c + polar(kPi / 3.0f * float(i) + 0.25f, (20.0f + 90.0f * t) * power);
        draw_fitted_disc(*this, p, 1.7f * r, pearl.with_alpha(fade * 0.12f));
        draw_fitted_disc(*this, p, r, pearl.with_alpha(fade * 0.72f));
        draw_fitted_disc(*this, p + Vector2{-0.25f * r, -0.3f * r}, 0.32f * r, Color(1, 1, 1, fade * 0.8f));
      }
      break;
    }
    case 4: {  // Opal: six rays in two opal hues
      for (int i = 0; i < 6; ++i) {
        const float angle = kPi / 3.0f * float(i) - 0.35f;
        const Color ray = tint.lerp(Color::hex_rgb(i % 2 == 0 ? 0xFFADE4 : 0xA0F7EB), 0.40f);
        const Vector2 from = c + polar(angle, (12.0f + 32.0f * t) * power);
        const Vector2 to = c + polar(angle, (24.0f + 120.0f * t) * power);
        draw_line(from, to, ray.with_alpha(fade * 0.12f), 10.0f * (1.0f - t) + 1.0f, true);
        draw_line(from, to, ray.lightened(0.60f).with_alpha(fade * 0.84f), 1.3f, true);
        draw_fitted_disc(*this, to, 2.2f * (1.0f - t), Color(1, 1, 1, fade));
      }
      break;
    }
    case 5: {  // Chrome: three arcs
      for (int k = 0; k < 3; ++k) {
        const float start = kTurn / 3.0f * float(k) + 0.45f * t;
        const float radius = (14.0f + 88.0f * t + 9.0f * float(k)) * power;
        draw_fitted_arc(*this, c, radius, start, start + 1.2f, 19, tint.with_alpha(fade * 0.14f), 7.0f);
        draw_fitted_arc(*this, c, radius, start, start + 1.2f, 19,
                      tint.lightened(0.7f).with_alpha(fade * 0.82f), 1.7f);
      }
      break;
    }
    case 6: {  // Holo: three rainbow ribbons
      for (int k = 0; k < 3; ++k) {
        std::array<Vector2, 17> ribbon;
        for (int j = 0; j < 17; ++j) {
          const float x = (float(j) / 16.0f - 0.5f) * (25.0f + 135.0f * t) * power;
          const float y = std::sin(0.27f * float(j) + 4.0f * t + float(k)) * 12.0f * power +
                          float(k - 1) * 12.0f * t;
          ribbon[std::size_t(j)] = c + Vector2{x, y};
        }
        const float hue = std::fmod(float(k) / 3.0f + 0.25f * t, 1.0f);
        const Color colour = Color::from_hsv(hue, 0.55f, 1.0f);
        const Color glow = colour.with_alpha(fade * 0.13f);
        const int stride = polyline_stride(ribbon, glow.a, 2.0f);
        std::array<Vector2, 17> kept;
        std::size_t n = 0;
        for (std::size_t j = 0; j < ribbon.size(); j += std::size_t(stride)) kept[n++] = ribbon[j];
        draw_polyline(std::span<const Vector2>(kept.data(), n), glow, 10.0f, true);
        draw_polyline(ribbon, colour.lightened(0.2f).with_alpha(fade * 0.86f), 1.7f, true);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace feedback
