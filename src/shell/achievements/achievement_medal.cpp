/*
 * Paints an achievement medal from a category, a level and the page colours. Each draw goes
 * through medal_paint, which turns the level into plain colours and pip flags, so the drawing code
 * makes no level decisions of its own. Tiles, glyph and pips then go down back to front under one
 * transform set at the start.
 */
#include "shell/achievements/achievement_medal.hpp"

#include <algorithm>
#include <vector>

#include "board/achievements.hpp"

namespace shell {
namespace {

constexpr float kTileRadius = 36.0f;

// Coordinates are design units around the origin, so the caller's transform must already be set. A
// category outside 0 to 4 draws nothing, leaving a medal with tiles and pips only.
void draw_glyph(engine::Control& c, int category, engine::Color ink) {
  switch (category) {
    case 0: {  // a lightning bolt
      const std::array<engine::Vector2, 6> bolt{
          {{4, -36}, {-24, 4}, {-4, 4}, {-8, 31}, {27, -10}, {3, -10}}};
      c.draw_colored_polygon(bolt, ink);
      break;
    }
    case 1:  // three bars
      for (const float y : {-20.0f, -1.0f, 18.0f}) c.draw_line({-28, y}, {28, y}, ink, 8, true);
      break;
    case 2: {  // a crown
      const std::array<engine::Vector2, 7> crown{
          {{-32, -17}, {-14, 0}, {0, -28}, {14, 0}, {32, -17}, {25, 24}, {-25, 24}}};
      c.draw_colored_polygon(crown, ink);
      break;
    }
    case 3:  // four squares
      for (const engine::Vector2 corner :
           {engine::Vector2{-27, -27}, {4, -27}, {-27, 4}, {4, 4}}) {
        c.draw_rect({corner, {23, 23}}, ink);
      }
      break;
    case 4:  // three diamonds
      // With a half-diagonal of 15, the three diamonds meet at (0, -4) and read as one shape.
      for (const engine::Vector2 centre : {engine::Vector2{0, 11}, {-15, -4}, {15, -4}}) {
        const std::array<engine::Vector2, 4> diamond{{centre + engine::Vector2{0, -15},
                                                      centre + engine::Vector2{15, 0},
                                                      centre + engine::Vector2{0, 15},
                                                      centre + engine::Vector2{-15, 0}}};
        c.draw_colored_polygon(diamond, ink);
      }
      break;
    default:
      break;
  }
}

}  // namespace

MedalPaint medal_paint(const game::ShellColors& colors, int level) {
  // Clamping happens only here; the medal itself keeps the level it was given.
  level = std::clamp(level, 0, board::ACHIEVEMENT_MAX_LEVEL);
  MedalPaint paint;
  paint.back = colors.card.darkened(0.18f);
  paint.face = level >= board::ACHIEVEMENT_MAX_LEVEL ? colors.card.lerp(colors.accent, 0.25f)
                                                     : colors.card.lightened(0.08f);
  paint.glyph = level >= 1 ? colors.ink : colors.ink.lerp(colors.card, 0.42f);
  paint.pip_on = colors.accent;
  paint.pip_off = colors.card.darkened(0.12f);
  // Level 3 lights pips 0, 1 and 2.
  for (int i = 0; i < 8; ++i) paint.pips[std::size_t(i)] = i < level;
  return paint;
}

AchievementMedal::AchievementMedal(int category, int level, const game::ShellColors& colors)
    : category_(category), level_(level), colors_(colors) {
  set_name("AchievementMedal");
  // The medal lies on top of a button on the achievements page, so presses have to pass through
  // it.
  set_mouse_filter(engine::MouseFilter::Ignore);
}

void AchievementMedal::_draw() {
  const engine::Vector2 size = get_size();
  const float scale = std::min(size.x, size.y) / MEDAL_DESIGN_SIZE;
  // A control without area has nothing to show, so the transform is never set to a zero scale.
  if (scale <= 0.0f) return;
  draw_set_transform(size * 0.5f, 0.0f, {scale, scale});
  const MedalPaint paint = medal_paint(colors_, level_);
  const std::array<float, 4> radii{kTileRadius, kTileRadius, kTileRadius, kTileRadius};
  // The back tile sits 6 units lower than the face, so just a 6-unit strip of it shows along the
  // bottom.
  draw_rounded_rect({{-62, -56}, {124, 124}}, radii, paint.back);
  draw_rounded_rect({{-62, -62}, {124, 124}}, radii, paint.face);
  draw_glyph(*this, category_, paint.glyph);
  for (int i = 0; i < 8; ++i) {
    // Centres run from -35 to 35 in steps of 10, which centres the row.
    draw_circle({-35.0f + 10.0f * float(i), 49}, 2.8f,
                paint.pips[std::size_t(i)] ? paint.pip_on : paint.pip_off, true, -1, true);
  }
}

}  // namespace shell
