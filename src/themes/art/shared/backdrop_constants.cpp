#include "themes/art/shared/backdrop_constants.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

#include "engine/render/shader.hpp"
#include "themes/art/relief/relief_art.hpp"
#include "themes/art/shared/stage_palette.hpp"
#include "themes/shared/background_clarity.hpp"

namespace themes {

namespace {

constexpr float kImpulseLife = 3.2f;  // seconds
constexpr float kEnergyTop = 1.85f;   // the combo visual energy at its fullest

// A vector input, up to four components, the same way.
std::array<float, 4> vector_of(const engine::ShaderMaterial& m, std::string_view name) {
  std::array<float, 4> out{0, 0, 0, 0};
  if (const engine::ShaderValue* v = m.get_shader_parameter(name)) {
    if (const auto* p = std::get_if<engine::Vector2>(v)) return {p->x, p->y, 0, 0};
    if (const auto* c = std::get_if<engine::Color>(v)) return {c->r, c->g, c->b, c->a};
    if (const auto* q = std::get_if<engine::ShaderVec4>(v)) return *q;
    if (const auto* t = std::get_if<engine::ShaderVec3>(v)) return {(*t)[0], (*t)[1], (*t)[2], 0};
  }
  const auto& uniforms = m.get_shader()->uniforms();
  if (const auto it = uniforms.find(name); it != uniforms.end()) {
    const std::vector<float>& d = it->second.default_value;
    std::copy_n(d.begin(), std::min<std::size_t>(d.size(), 4), out.begin());
  }
  return out;
}

float fract(float x) {
  return x - std::floor(x);
}

void feed_stage(engine::ShaderMaterial& m) {
  const float t = m.number("clock");
  const float motion = m.number("motion");
  const float heat = std::clamp(m.number("energy") / kEnergyTop, 0.0f, 1.0f);
  const std::array<float, 4> extent = vector_of(m, "extent");
  const std::array<float, 4> top = vector_of(m, "top_tint");
  const float width = std::max(extent[0], 1.0f) / std::max(extent[1], 1.0f);
  const bool light = top[0] * 0.2126f + top[1] * 0.7152f + top[2] * 0.0722f >= 0.5f;

  // Two soft accent glows drifting slowly, fuller and brighter as the combo climbs; a light
  // look shows them fainter.
  const float breathe = 1.0f + 0.08f * motion * heat * backdrop_wave(t * 1.7f);
  const float gain = light ? 0.45f : 0.8f;
  const float r1 = 0.26f * breathe, r2 = 0.30f * breathe;
  m.set_shader_parameter(
      "glows", engine::ShaderVec4{width * (0.16f + 0.05f * backdrop_wave(t * 0.21f)),
                                  0.15f + 0.04f * backdrop_wave(t * 0.17f + 1.57f),
                                  width * (0.88f + 0.04f * backdrop_wave(t * 0.19f + 2.9f)),
                                  0.60f + 0.05f * backdrop_wave(t * 0.23f + 0.4f)});
  m.set_shader_parameter("glow_sizes",
                         engine::ShaderVec4{(0.20f + 0.22f * heat) * gain, 1.0f / (r1 * r1),
                                            (0.14f + 0.20f * heat) * gain, 1.0f / (r2 * r2)});
  m.set_shader_parameter("vignette", light ? 0.0f : 0.22f);

  // The look's surface: the Porzellan sheen's phase, the Opal haze's phase and strength, the
  // Chrome reflection band's height, the Glitch bar's height and strength.
  engine::Vector2 surface{0, 0};
  switch (int(m.number("theme"))) {
    case 0:
      surface = {t * 0.25f, 0.0f};
      break;
    case 4:
      surface = {t * 0.03f, 0.07f + 0.05f * heat};
      break;
    case 5:
      surface = {0.30f + 0.08f * backdrop_wave(t * 0.35f), 0.0f};
      break;
    case 7:
      surface = {fract(t * 0.07f), 0.10f + 0.15f * heat};
      break;
    default:
      break;
  }
  m.set_shader_parameter("surface", surface);

  // Settled on a look edition's own colours, its program holds them as constants.
  const auto colour = [&m](std::string_view name) {
    const std::array<float, 4> c = vector_of(m, name);
    return engine::Color{c[0], c[1], c[2], c[3]};
  };
  m.set_shader_parameter("palette",
                         stage_palette(colour("top_tint"), colour("bottom_tint"), colour("accent"),
                                       colour("quiet_top"), colour("quiet_bottom")));
}

// Whether a ring's inner reach has passed every corner of the rows down to `bottom` (0 to 1,
// where the backdrop shows its detail), so that it shows on no pixel. Each pixel would still
// work it out before passing over it (the rasteriser runs what a pixel skips all the same), so
// such a ring is left out like a dead one. `width` is at least the screen's width over its
// height; the ring is in units of the height, its centre's x in units of the width.
bool ring_past_screen(const engine::ShaderVec4& centre, const engine::ShaderVec4& reach,
                      float width, float bottom) {
  const float x = std::max(std::fabs(centre[0]), std::fabs(1.0f - centre[0])) * width;
  const float y = std::max(std::fabs(centre[1]), std::fabs(bottom - centre[1]));
  // Some room for the rounding of both sides.
  constexpr float kSpare = 1.02f;
  return reach[0] > (x * x + y * y) * kSpare;
}

// The two entries a slot of `rings` as one: centre, radius and faded strength.
std::vector<engine::ShaderVec4> one_entry_a_slot(const std::vector<engine::ShaderVec4>& rings) {
  std::vector<engine::ShaderVec4> out;
  out.reserve(rings.size() / 2);
  for (std::size_t i = 0; i + 1 < rings.size(); i += 2)
    out.push_back({rings[i][0], rings[i][1], rings[i][2], rings[i + 1][2]});
  return out;
}

// `live_name` names the program's count of live slots, if it has one. `one_entry` hands the
// program one entry a slot, for one whose rings all have the same width and reach.
void feed_rings(engine::ShaderMaterial& m, const char* name, const char* live_name,
                RingSpread (*spread)(float age), bool one_entry = false) {
  std::span<const engine::ShaderVec4> impulses;
  if (const engine::ShaderValue* v = m.get_shader_parameter("impulses")) {
    if (const auto* list = std::get_if<std::vector<engine::ShaderVec4>>(v)) impulses = *list;
  }
  std::vector<engine::ShaderVec4> rings = impulse_rings(impulses, spread);
  if (m.has_uniform(live_name)) {
    // The screen's shape from the backdrop's rectangle, which its bleed makes a little wider
    // than the screen, plus a margin; without one no ring counts as past the screen.
    float width = -1.0f;
    if (const engine::ShaderValue* v = m.get_shader_parameter("extent")) {
      if (const auto* e = std::get_if<engine::Vector2>(v); e != nullptr && e->x > 0 && e->y > 0)
        width = e->x / e->y * 1.05f;
    }
    // Below the clarity band a backdrop paints its quiet colour whatever the rings do; a little
    // room for the rounding of the band's end.
    const std::array<float, 4> band = vector_of(m, "clutter_fade");
    const float bottom =
        band[1] > 0.0f ? std::min(std::max(band[1], band[0] + CLARITY_MIN_SPAN) + 0.01f, 1.0f) : 1.0f;
    // The live slots to the front, in their order (a dead slot adds nothing, so the sums stay
    // the same), and the program that runs just those.
    std::vector<engine::ShaderVec4> live;
    for (std::size_t i = 0; i + 1 < rings.size(); i += 2) {
      if (rings[i + 1][1] < 0.0f) continue;
      if (width > 0.0f && ring_past_screen(rings[i], rings[i + 1], width, bottom)) continue;
      live.push_back(rings[i]);
      live.push_back(rings[i + 1]);
    }
    const int count = int(live.size() / 2);
    while (live.size() < rings.size()) {
      live.push_back({0.0f, 0.0f, 0.0f, 1.0f});
      live.push_back({0.0f, -1.0f, 0.0f, 0.0f});
    }
    rings = std::move(live);
    m.set_shader_parameter(live_name, count);
  }
  m.set_shader_parameter(name, one_entry ? one_entry_a_slot(rings) : std::move(rings));
}

void feed_butter(engine::ShaderMaterial& m) {
  const float t = m.number("clock") * m.number("motion");
  const float energy = m.number("energy");
  const std::array<float, 4> extent = vector_of(m, "extent");
  m.set_shader_parameter("glow", engine::Vector2{0.23f + 0.15f * std::sin(0.05f * t),
                                                 0.20f + 0.08f * std::cos(0.04f * t)});
  // Five soft square puffs round homes of their own, drifting further with the combo; their
  // centres in units of a 720-unit wide screen (their sizes are the shader's constants).
  const engine::Vector2 unit{extent[0] / 720.0f, extent[1] / 720.0f};
  std::vector<engine::Vector2> puffs;
  for (int i = 0; i < 5; ++i) {
    const float k = float(i);
    const float drift = 0.025f + 0.028f * energy;
    const float x =
        fract(0.381f * k + 0.13f) + std::sin(t * (0.045f + 0.002f * k) + 2.1f * k) * drift;
    const float y = fract(0.237f * k + 0.11f) + std::cos(t * (0.033f + 0.003f * k) + k) * drift;
    puffs.push_back({x * unit.x, y * unit.y});
  }
  m.set_shader_parameter("puffs", std::move(puffs));
  m.set_shader_parameter("puff_strength", 0.010f + 0.027f * energy);
}

void feed_water(engine::ShaderMaterial& m) {
  const float t = m.number("clock") * m.number("motion");
  const float heat = std::clamp(m.number("energy") / kEnergyTop, 0.0f, 1.0f);
  // Four shafts of light, each swaying and breathing at its own pace.
  engine::ShaderVec4 centres{}, strengths{};
  for (int k = 0; k < 4; ++k) {
    const float fk = float(k);
    centres[std::size_t(k)] = 0.18f + 0.22f * fk + 0.03f * std::sin(t * (0.21f + 0.05f * fk) + fk * 1.7f);
    strengths[std::size_t(k)] = 0.6f + 0.4f * std::sin(t * 0.4f + fk * 2.3f);
  }
  m.set_shader_parameter("shaft_centres", centres);
  m.set_shader_parameter("shaft_strengths", strengths);
  // The caustics' drift and the clock, as the phases of their four sines.
  const engine::Vector2 drift{std::sin(t * 0.3f) * 1.3f, std::cos(t * 0.23f) * 1.3f};
  m.set_shader_parameter("caustic_phases", engine::ShaderVec4{drift.x, drift.y * 0.9f,
                                                              drift.y * 0.8f + t * 0.5f,
                                                              drift.x * 0.7f - t * 0.4f});
  m.set_shader_parameter("detail_gains", engine::Vector2{0.10f + 0.06f * heat, 0.08f + 0.05f * heat});
}

}  // namespace

float backdrop_wave(float x) {
  const float t = fract(x * 0.15915494f + 0.25f);
  const float k = 1.0f - 4.0f * std::fabs(t - 0.5f);  // a triangle in -1..1
  return k * (1.5f - 0.5f * k * k);
}

RingSpread neon_ring(float age) {
  const float width = 0.035f + 0.02f * age;
  return {0.05f + 0.42f * age, width, 3.0f * width};
}

RingSpread apricot_ripple(float age) {
  // Width and reach are the shader's RIPPLE_SHARPNESS and RIPPLE_REACH too.
  return {0.30f * age, 0.09f, 0.27f};
}

std::vector<engine::ShaderVec4> apricot_ripples(std::span<const engine::ShaderVec4> impulses) {
  return one_entry_a_slot(impulse_rings(impulses, apricot_ripple));
}

std::vector<engine::ShaderVec4> impulse_rings(std::span<const engine::ShaderVec4> impulses,
                                              RingSpread (*spread)(float age)) {
  constexpr std::size_t kSlots = 4;
  std::vector<engine::ShaderVec4> out;
  out.reserve(2 * kSlots);
  for (std::size_t i = 0; i < kSlots; ++i) {
    const engine::ShaderVec4 e = i < impulses.size() ? impulses[i] : engine::ShaderVec4{0, 0, 0, 0};
    const float age = e[2], strength = e[3];
    if (strength <= 0.0f || age >= kImpulseLife) {
      // Outside a negative reach: every pixel skips the slot.
      out.push_back({0.0f, 0.0f, 0.0f, 1.0f});
      out.push_back({0.0f, -1.0f, 0.0f, 0.0f});
      continue;
    }
    const RingSpread s = spread(age);
    const float inner = std::max(s.radius - s.reach, 0.0f);
    const float outer = s.radius + s.reach;
    const float life = 1.0f - age / kImpulseLife;
    out.push_back({e[0], e[1], s.radius, 1.0f / s.width});
    out.push_back({inner * inner, outer * outer, strength * life * life, 0.0f});
  }
  return out;
}

void feed_backdrop_constants(engine::ShaderMaterial& m) {
  if (!m.get_shader()) return;
  if (m.has_uniform("glow_sizes")) feed_stage(m);
  if (m.has_uniform("rings")) feed_rings(m, "rings", "live_rings", neon_ring);
  if (m.has_uniform("ripples")) feed_rings(m, "ripples", "live_ripples", apricot_ripple, true);
  if (m.has_uniform("puffs")) feed_butter(m);
  if (m.has_uniform("shaft_strengths")) feed_water(m);
  if (m.has_uniform("studio_drift")) ReliefArt::feed_frame_light(m);
  if (m.has_uniform("hand_lit")) {
    m.set_shader_parameter("hand_lit", vector_of(m, "hand")[2] > 0.0f ? 1 : 0);
  }
  if (m.has_uniform("board_cover")) {
    const std::array<float, 4> covered = vector_of(m, "covered");
    m.set_shader_parameter("board_cover", covered[2] > covered[0] ? 1 : 0);
  }
}

}  // namespace themes
