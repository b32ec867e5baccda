/*
 * Plain arithmetic on values passed in, with SceneryMotion alone keeping state between calls. Its
 * sync turns each frame's view, shake and delta into an area, an edge and a swing time. When it
 * answers true the stage calls layout_scenery with that area and edge, and sprite_pose then moves
 * each sprite about its rest by the swing time.
 */
#include "themes/pluesch/plush_rules.hpp"

#include <algorithm>
#include <cmath>

#include "themes/pluesch/theme.hpp"

namespace themes::plush {

namespace {

float value_of(engine::Color c) {
  return std::max({c.r, c.g, c.b});
}

bool near(float a, float b) {
  return std::abs(a - b) <= 1e-3f;
}

bool near(engine::Rect2 a, engine::Rect2 b) {
  return near(a.position.x, b.position.x) && near(a.position.y, b.position.y) &&
         near(a.size.x, b.size.x) && near(a.size.y, b.size.y);
}

}  // namespace

FabricFace fabric_face(engine::Color tint) {
  const auto& palette = PlushTheme::LOOK.palette;
  int slot = 0;
  float best = 0.0f;
  for (int i = 0; i < palette.size(); ++i) {
    const float dr = palette[i].r - tint.r;
    const float dg = palette[i].g - tint.g;
    const float db = palette[i].b - tint.b;
    const float d = dr * dr + dg * dg + db * db;
    // The first slot seeds the search, and the strict comparison keeps the earlier slot when
    // distances are equal. Alpha plays no part in the distance.
    if (i == 0 || d < best) {
      slot = i;
      best = d;
    }
  }
  // Brightness is the largest channel. A tint 0.2 below its slot's colour gives 1 - 0.2 * 0.55 =
  // 0.89; the floor of 0.70 is reached at about 0.55 below.
  const float shade =
      std::clamp(1.0f + (value_of(tint) - value_of(palette[slot])) * 0.55f, SHADE_FLOOR, SHADE_CAP);
  return {slot, shade, engine::Color{shade, shade, shade, tint.a}};
}

engine::Rect2 board_picture_rect(engine::Vector2 board_origin) {
  // The right and bottom margins come out at 692 - 50 - 590 = 52 units, two more than the left and
  // top.
  return {board_origin - engine::Vector2{50.0f, 50.0f}, {692.0f, 692.0f}};
}

float cushion_width(float text_width) {
  // A text 200 wide gets 296; below 154 the minimum of 250 holds, above 354 the maximum of 450.
  return std::clamp(text_width + 96.0f, 250.0f, 450.0f);
}

bool reads_half_picture(engine::Vector2 texels, engine::Vector2 on_screen) {
  constexpr float MOST_MAGNIFIED = 1.02f;
  // Both axes must pass. Art 512 texels wide qualifies up to 261 pixels, since 512 * 1.02 =
  // 522.24.
  return texels.x * MOST_MAGNIFIED >= 2.0f * on_screen.x &&
         texels.y * MOST_MAGNIFIED >= 2.0f * on_screen.y;
}

SceneryLayout layout_scenery(engine::Rect2 area, float edge) {
  const float w = std::min(area.size.x, SCENERY_MAX_WIDTH);
  const float left = area.get_center().x - w / 2.0f;
  const float top = area.position.y;
  const float floor = area.end().y;
  const engine::Vector2 cloud_swing{12, 6};
  const engine::Vector2 star_swing{5, 4};
  SceneryLayout out;
  out.backdrop = area;
  // The order matters: the stage pairs its nodes with these entries by index, and sprite_pose
  // takes its phase from the index. Picture and level must not depend on the area, because the
  // stage reads them from a layout of an empty one.
  out.sprites = {{
      {"rainbow", 0, {left + 0.85f * w, edge - 65}, 0.33f * w, star_swing, 0.012f},
      {"cloud", 0, {left + 0.105f * w, top + 32}, 0.36f * w, cloud_swing, 0.012f},
      {"cloud", 0, {left + 0.79f * w, top + 13}, 0.33f * w, cloud_swing, 0.012f},
      {"cloud", 0, {left + 0.68f * w, top + 79}, 0.18f * w, cloud_swing, 0.012f},
      {"cloud", 0, {left + 0.03f * w, edge - 62}, 0.29f * w, cloud_swing, 0.012f},
      {"star", 0, {left + 0.39f * w, top + 32}, 35, star_swing, 0.055f},
      {"star", 0, {left + 0.95f * w, edge - 112}, 34, star_swing, 0.055f},
      {"mascot-star", 12, {left + 0.076f * w, floor - 117}, 0.16f * w, star_swing, 0.055f},
      {"mascot-cloud", 12, {left + 0.927f * w, floor - 112}, 0.15f * w, star_swing, 0.055f},
      {"star-pink", 12, {left + 0.22f * w, floor - 40}, 48, star_swing, 0.055f},
      {"star", 12, {left + 0.83f * w, floor - 34}, 48, star_swing, 0.055f},
  }};
  return out;
}

float scenery_edge(bool in_play, float board_top, engine::Rect2 area) {
  return in_play ? board_top : area.position.y + 0.31f * area.size.y;
}

SpritePose sprite_pose(const SpriteSpot& sprite, int index, double time) {
  // The 0.91 radians per index keep neighbouring sprites out of step.
  const double phase = time + 0.91 * index;
  const float s = static_cast<float>(std::sin(phase));
  const float c = static_cast<float>(std::cos(phase));
  return {{s * sprite.swing.x, c * sprite.swing.y}, s * sprite.tilt};
}

bool SceneryMotion::sync(const Frame& frame) {
  if (frame.moving && !frame.reduced_motion) clock_ += std::max(frame.delta, 0.0);
  // Reduced motion reports 0 but leaves the clock alone, so the swing later resumes where it
  // stopped. After 4.5 seconds of movement the time is pi.
  time_ = frame.reduced_motion ? 0.0 : clock_ * 2.0 * engine::kPi / SWING_PERIOD;
  // Where the view stands without the shake; the holder takes the shake back out.
  const engine::Rect2 still{frame.view.position + frame.shake, frame.view.size};
  holder_ = engine::Vector2{-frame.shake.x, -frame.shake.y};
  const float edge = scenery_edge(frame.in_play, frame.board_top, still);
  // Time and holder are already updated here, so they are current even on false. The comparison is
  // with the last accepted layout, so a slow drift still adds up to a new one.
  if (laid_out_ && near(still, area_) && near(edge, edge_)) return false;
  area_ = still;
  edge_ = edge;
  laid_out_ = true;
  return true;
}

}  // namespace themes::plush
