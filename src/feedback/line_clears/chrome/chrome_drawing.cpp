// The Chrome clear's drawing beneath its captions: the flash along every cleared line, the
// glow behind the word and the reflection bursts with their flakes.

#include <algorithm>
#include <array>
#include <cmath>

#include "feedback/effect_math.hpp"
#include "feedback/line_clears/chrome/chrome_clears.hpp"

namespace line_clears {

using feedback::smoothstep;

void ChromeClears::_draw() {
  if (palette_.size() < 6 || !field_.has_area()) return;
  const float age = float(age_);
  const float end = float(end_time());
  const float t = float(age_ - _word_time());
  const float fade = 1.0f - smoothstep(end - 0.53f, end, age);
  const float reveal = smoothstep(-0.04f, 0.18f, t) * fade;
  const float edge = _caption_edge();
  const Vector2 at = title().get_position();

  draw_lane_flashes();
  _soft_spot(at + Vector2(0.0f, 12.0f), {2.04f * edge, 151.0f}, palette_[WALL], reveal * 0.52f);
  // A paler glow sways from side to side over it.
  _soft_spot(at + Vector2(16.0f * std::sin(2.0f * t), 36.0f), {1.55f * edge, 100.0f},
             palette_[LIGHT], reveal * 0.61f);
  const std::span<const chrome::Reflection> cues = chrome::reflections(tier_);
  for (std::size_t k = 0; k < cues.size(); ++k) {
    const chrome::Reflection& cue = cues[k];
    draw_reflection({cue.x * edge, cue.y}, t - cue.start, fade, cue.strength, int(k));
  }
}

void ChromeClears::draw_lane_flashes() {
  for (std::size_t i = 0; i < axes_.size(); ++i) {
    const chrome::LaneFlash flash = chrome::lane_flash(axes_[i], int(i), float(age_));
    if (!flash.shown) continue;
    _soft_spot(flash.point, flash.size, palette_[LIGHT], flash.intensity * 0.68f);
    _soft_spot(flash.point, flash.size * 0.61f, palette_[ACCENT], flash.intensity * 0.60f);
  }
}

void ChromeClears::draw_reflection(Vector2 origin, float e, float opacity, float strength, int k) {
  if (!chrome::burst_shown(e, opacity)) return;
  const chrome::BurstSnap snap = chrome::burst_snap(e, opacity, strength);
  _soft_spot(origin, snap.glow_size, palette_[LIGHT], snap.glow_alpha);
  _soft_spot(origin, snap.core_size, palette_[ACCENT], snap.core_alpha);
  const int flakes = std::min(chrome::flakes_per_burst(tier_), chrome::MOST_FLAKES_PER_BURST);
  // Glow and flat colour in turn would cost the renderer a draw each, two dozen in a frame: the
  // flakes wait while each next glint lies clear of them, and the glints drawn meanwhile join
  // one batch under them. A glint that touches a waiting flake has them drawn first, so every
  // pixel comes out as drawn in turn.
  std::array<chrome::FlakePose, chrome::MOST_FLAKES_PER_BURST> waiting;
  std::size_t waiting_count = 0;
  const auto draw_waiting = [&] {
    for (std::size_t w = 0; w < waiting_count; ++w) draw_flake_or_dot(waiting[w]);
    waiting_count = 0;
  };
  for (int i = 0; i < flakes; ++i) {
    const chrome::FlakePose f = chrome::flake_pose(origin, e, opacity, strength, k, i);
    if (!f.shown) continue;
    // The glint when it faces the light.
    const float glint_alpha = f.alpha * f.flash * 0.84f;
    if (glint_alpha > 0.0f) {
      const float side = 4.6f * f.size;
      for (std::size_t w = 0; w < waiting_count; ++w) {
        if (chrome::glint_touches_flake(f.point, side, waiting[w])) {
          draw_waiting();
          break;
        }
      }
      _soft_spot(f.point, {side, side}, palette_[ACCENT], glint_alpha);
    }
    waiting[waiting_count++] = f;
  }
  draw_waiting();
}

void ChromeClears::draw_flake_or_dot(const chrome::FlakePose& f) {
  if (f.dot) {
    if (f.alpha > 0.0f)
      draw_circle(f.point, 0.52f * f.size, palette_[LIGHT].with_alpha(f.alpha), true, -1, true);
  } else {
    draw_flake(f.point, f.size, f.angle, f.alpha, f.flip, f.flash);
  }
}

void ChromeClears::draw_flake(Vector2 point, float size, float angle, float opacity, float flip,
                              float flash) {
  if (opacity <= 0.0f) return;
  // It narrows to a quarter as it turns edge-on.
  const Vector2 scale = Vector2(0.24f + 0.76f * std::abs(flip), 0.86f) * size;
  std::array<Color, 6> p;
  std::copy_n(palette_.begin(), 6, p.begin());
  draw_set_transform(point + Vector2(1.1f, 1.7f), angle, scale);
  draw_colored_polygon(chrome::FLAKE_SHAPE, p[DARK].with_alpha(opacity * 0.88f));
  draw_set_transform(point, angle, scale);
  draw_polygon(chrome::FLAKE_SHAPE, chrome::flake_corners(p, flip, opacity));
  draw_colored_polygon(chrome::FLAKE_REFLECTION,
                       p[ACCENT].with_alpha(opacity * (0.27f + 0.68f * flash)));
  draw_set_transform({});
}

}  // namespace line_clears
