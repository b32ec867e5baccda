/*
 * Draws a short burst of tokens whose whole motion is computed from its age, with no state kept
 * per token. Firing fixes the palette, the motif and the figures derived from the tier, then
 * starts the clock; each process step advances the age and asks for a redraw, and drawing works
 * out positions, sizes and alpha from the share of life that has passed. Once the life is over the
 * control hides itself and stops processing until it is fired again.
 */
#include "feedback/words/reward_ornaments.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/render/texture.hpp"

namespace feedback::words {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kPencilTick = 7;
constexpr const char* kPlushStar = "themes/pluesch/assets/star.webp";
constexpr const char* kPlushPinkStar = "themes/pluesch/assets/star-pink.webp";

engine::Color at_alpha(engine::Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
engine::Color scaled_alpha(engine::Color c, float factor) { return {c.r, c.g, c.b, c.a * factor}; }

// An S-shaped ramp from 0 at a to 1 at b, flat at both ends; for example smooth(0, 0.08, 0.04) is
// 0.5. The bounds must differ, since their distance is the divisor.
float smooth(float a, float b, float x) {
  const float u = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return u * u * (3.0f - 2.0f * u);
}

}  // namespace

// The order of the tests decides when several match: look 14 gets its tick before any flag is
// read, and a plush look gets stars whatever its number is.
int reward_motif(int look_id, const themes::BoardLook& look) {
  if (look_id == 14) return 7;
  if (look.plush) return 1;
  if (look_id == 2) return 2;
  if (look.water) return 3;
  if (look_id == 4 || look_id == 5 || look_id == 6) return 4;
  if (look_id == 1 || look_id == 7) return 5;
  if (look.clay) return 6;
  return 0;
}

void draw_token(engine::CanvasDrawing& canvas, int kind, float s, engine::Color tint,
                engine::Color shine) {
  switch (kind) {
    case 1: {
      // The plush look's own stars, pink on a reddish tint; made once, on the first plush token.
      static const std::shared_ptr<engine::Texture> star = engine::load_texture(kPlushStar, true);
      static const std::shared_ptr<engine::Texture> pink =
          engine::load_texture(kPlushPinkStar, true);
      // The picture is drawn in its own colours. The tint only picks which star is used, and the
      // alpha of the shine fades it.
      canvas.draw_texture_rect(tint.r > 1.15f * tint.g ? pink : star, {{-s, -s}, {2 * s, 2 * s}},
                               false, {1, 1, 1, shine.a});
      break;
    }
    case 2:
      for (int n = 0; n < 5; ++n) {
        // Five petals, 72 degrees apart, overlap around the centre; the shine dot goes on last so
        // that it lies on top.
        const float angle = float(n) * 2 * kPi / 5;
        canvas.draw_circle({0.55f * s * std::cos(angle), 0.55f * s * std::sin(angle)}, 0.43f * s,
                           tint, true, -1, true);
      }
      canvas.draw_circle({0, 0}, 0.2f * s, shine, true, -1, true);
      break;
    case 3:
      // Factors multiply the alpha passed in, so the parts fade together: at a tint alpha of 0.5
      // the halo is drawn at 0.045.
      canvas.draw_circle({0, 0}, 1.6f * s, scaled_alpha(tint, 0.09f), true, -1, true);
      canvas.draw_arc({0, 0}, s, 0, 2 * kPi, 21, scaled_alpha(tint, 0.75f), 1.4f, true);
      canvas.draw_arc({0, 0}, 0.76f * s, 3.7f, 5.2f, 9, shine, 1.6f, true);
      break;
    case 4: {
      const std::array<engine::Vector2, 3> shard{
          engine::Vector2{-s, -0.4f * s}, engine::Vector2{0.85f * s, -s},
          engine::Vector2{0.35f * s, s}};
      canvas.draw_colored_polygon(shard, scaled_alpha(tint, 0.70f));
      canvas.draw_line(shard[0], shard[1], shine, 1.5f, true);
      break;
    }
    case 5:
      canvas.draw_rect({{-s, -0.3f * s}, {1.9f * s, 0.65f * s}}, tint);
      canvas.draw_rect({{-s, -0.3f * s}, {0.6f * s, 0.65f * s}}, shine);
      break;
    case 6:
      // The shadow is offset by fixed units rather than by a share of s, and is drawn first so
      // that the crumb covers it.
      canvas.draw_circle({1, 3}, 0.55f * s, scaled_alpha(tint.darkened(0.5f), 0.25f), true, -1,
                         true);
      canvas.draw_circle({0, 0}, 0.6f * s, tint, true, -1, true);
      canvas.draw_arc({0, 0}, 0.38f * s, 3.5f, 5.3f, 7, scaled_alpha(shine, 0.40f), 1.3f, true);
      break;
    case 7: {
      const std::array<engine::Vector2, 3> tick{engine::Vector2{-s, 0.38f * s},
                                                engine::Vector2{0.2f * s, -0.2f * s},
                                                engine::Vector2{s, -0.34f * s}};
      canvas.draw_polyline(tick, tint, 1.5f, true);
      canvas.draw_line({-0.5f * s, 0.67f * s}, {0.42f * s, 0.32f * s}, shine, 1.0f, true);
      break;
    }
    // Any kind without a case of its own is drawn as a block, including 0.
    default:
      canvas.draw_rect({{-0.5f * s, -0.5f * s}, {s, 0.9f * s}}, tint);
      canvas.draw_line({-0.4f * s, -0.45f * s}, {0.4f * s, -0.45f * s}, shine, 1.5f, true);
      break;
  }
}

OrnamentBurst ornament_burst(const themes::RewardColors& palette, int motif, int tier) {
  OrnamentBurst burst;
  // Tiers outside 1 to 3 are clamped before anything is derived from them. Tier 2 gives a life of
  // 0.76 s, 15 tokens and a reach of 161.
  burst.intensity = std::clamp(tier, 1, 3);
  burst.life = 0.62 + 0.07 * burst.intensity;
  burst.amount = 5 + 5 * burst.intensity;
  burst.reach = 137.0f + 12.0f * float(burst.intensity);
  // A nearly grey bottom colour has no useful hue to turn, so it keeps the palette's top colour,
  // as do the pencil tick and the lowest intensity.
  if (motif == kPencilTick || burst.intensity == 1 || palette.bottom.get_s() < 0.05f) {
    burst.highlight = palette.top;
  } else {
    // The hue moves on by 0.19 of the colour wheel and wraps at 1, so 0.90 becomes 0.09.
    burst.highlight = engine::Color::from_hsv(std::fmod(palette.bottom.get_h() + 0.19f, 1.0f),
                                              0.65f, 1.0f);
  }
  return burst;
}

RewardOrnaments::RewardOrnaments() {
  set_name("RewardOrnaments");
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_draw_behind_parent(true);
  set_texture_filter(TOKEN_FILTER);
  hide();
  // Stays idle until fired, so an unused burst costs no process steps.
  set_process(false);
}

void RewardOrnaments::fire(const themes::RewardColors& palette, int kind, int tier, bool,
                           bool quiet, double delay) {
  colors_ = palette;
  has_colors_ = true;
  motif_ = kind;
  burst_ = ornament_burst(palette, kind, tier);
  // A delay is a negative starting age: with 0.3 the control is already visible and processing,
  // but draws nothing until the age reaches 0.
  age_ = -delay;
  reduced_ = quiet;
  // A quiet burst is recorded but neither shown nor advanced, so the getters still report its
  // figures.
  set_process(!quiet);
  set_visible(!quiet);
  queue_redraw();
}

void RewardOrnaments::_process(double delta) {
  age_ += delta;
  if (age_ >= burst_.life) {
    hide();
    set_process(false);
  }
  queue_redraw();
}

void RewardOrnaments::_draw() {
  // Ages from 0 up to the life, the end excluded, keep t in [0, 1), so the powers of 1 - t below
  // never get a negative base.
  if (reduced_ || !has_colors_ || age_ < 0 || age_ >= burst_.life) return;
  const float t = float(age_ / burst_.life);
  // The tokens fade in over the first 8 percent of the life and then fade out; halfway through,
  // alpha is about 0.44.
  const float alpha = smooth(0, 0.08f, t) * std::pow(1.0f - t, 1.18f);
  const bool tick = motif_ == kPencilTick;
  const float intensity = float(burst_.intensity);
  if (!tick) {
    // The side streaks share that fade-in but are gone after 54 percent of the life, well before
    // the tokens.
    const float bloom = (1.0f - smooth(0, 0.54f, t)) * smooth(0, 0.08f, t);
    for (const float side : {-1.0f, 1.0f}) {
      const engine::Vector2 from{side * (76.0f + 90.0f * t), 0};
      const engine::Vector2 to = from + engine::Vector2{side * (101.0f + 8.0f * intensity), 0};
      draw_line(from, to, at_alpha(burst_.highlight, 0.27f * bloom), 23.0f, true);
      draw_line(from, to, at_alpha(burst_.highlight.lightened(0.47f), 0.82f * bloom), 3.8f, true);
    }
  }
  // Most of the flight happens early: at t = 0.5 a token has covered about 90 percent of its way.
  const float spread = 1.0f - std::pow(1.0f - t, 1.0f / 0.30f);
  for (int n = 0; n < burst_.amount; ++n) {
    const float a = 2 * kPi * float(n) / float(burst_.amount);
    const engine::Vector2 direction{std::cos(a), 0.61f * std::sin(a)};
    // Start and end distances both step with n % 4, which staggers the ring into four depths
    // instead of one clean ellipse.
    const float near = 36.0f + 12.0f * float(n % 4);
    const float far = burst_.reach + 13.0f * float(n % 4);
    const float distance = near + (far - near) * spread;
    // The fall grows with the square of t, so it is barely seen at first and reaches 78 units at
    // the end.
    const engine::Vector2 point = direction * distance + engine::Vector2{0, 78.0f * t * t};
    const float size = (4.0f + 2.6f * float(n % 3)) * (1.0f - 0.44f * t);
    const engine::Color color = n % 3 == 0 ? burst_.highlight : colors_.top;
    if (burst_.intensity >= 2 && !tick) {
      draw_line(point - direction * (18.0f + 6.0f * float(n % 4)), point,
                at_alpha(color, 0.44f * alpha), 2.4f, true);
    }
    // Neighbouring tokens turn in opposite directions.
    const float turn = n % 2 == 0 ? a + 1.8f * t : a - 1.8f * t;
    draw_set_transform(point, turn);
    draw_token(*this, motif_, size, at_alpha(colors_.bottom, alpha), at_alpha(color, alpha));
  }
  draw_set_transform({0, 0});
}

}  // namespace feedback::words
