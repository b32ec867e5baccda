#include "themes/relief/pressed_tiles.hpp"

#include <algorithm>
#include <cmath>

namespace themes::relief {

bool PressedTilePool::emit(engine::Vector2 point, engine::Color tint, double delay, bool reduced) {
  bool replaced = false;
  if (int(tiles_.size()) >= LIMIT) {
    tiles_.front() = tiles_.back();
    tiles_.pop_back();
    replaced = true;
  }
  tiles_.push_back({point, tint, -delay, reduced ? REDUCED_LIFE : LIFE});
  return replaced;
}

void PressedTilePool::advance(double delta) {
  const double step = std::clamp(delta, 0.0, STEP_CAP);
  for (int i = int(tiles_.size()) - 1; i >= 0; --i) {
    PressedTile& tile = tiles_[std::size_t(i)];
    tile.t += step;
    if (tile.t >= tile.life) tiles_.erase(tiles_.begin() + i);
  }
}

float PressedTilePool::life_fraction(const PressedTile& tile) {
  return float(std::max(0.0, tile.t / tile.life));
}

namespace {

float smoothstep(float a, float b, float x) {
  const float u = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return u * u * (3.0f - 2.0f * u);
}

}  // namespace

PressedLook pressed_look(const PressedTile& tile) {
  const float f = PressedTilePool::life_fraction(tile);
  const float press = smoothstep(0.0f, 0.75f, f);
  return {1.0f - 0.92f * press, 1.0f - 0.045f * press, 1.0f - smoothstep(0.28f, 1.0f, f)};
}

float pressed_reach(const PressedTile& tile) {
  // The pressed-tile shader's own terms, in its tile space (the tile's edge at 0.94, the quad's
  // at 1.333 before the tile shrinks by 4.5 % as it presses).
  const PressedLook look = pressed_look(tile);
  const float lift = look.lift;
  const float fade = look.fade * std::max(tile.color.a, 0.0f);
  // A term's alpha under this rounds to nothing on the 8-bit target (half a level is 0.00196),
  // with room left for the terms that overlap there.
  constexpr float kFaint = 0.0015f;
  // The tile's rounded square with room for its antialiased edge, then each term's reach: its
  // square's offset (the lamp's components stay under 1) and the distance its falloff takes.
  float reach = 1.0f;
  const auto term = [&](float alpha, float offset, float falloff) {
    if (alpha > kFaint) reach = std::max(reach, 0.94f + offset + std::log(alpha / kFaint) / falloff);
  };
  term(0.38f * lift * fade, 0.2f * lift, 11.0f);
  term(0.40f * lift * fade, 0.13f * lift, 16.0f);
  if (is_orange_tile(tile.color)) term(0.14f * fade, 0.0f, 7.0f);
  // In the quad's own share, with a unit and a half to spare for its pixels' rounding.
  constexpr float kQuadHalf = 1.333333f;
  constexpr float kSpare = 1.5f / 48.0f;
  return std::min(1.0f, reach * look.shrink / kQuadHalf + kSpare);
}

bool is_orange_tile(engine::Color color) { return color.r - color.b >= 0.35f; }

PressedMarkInks pressed_mark_inks(engine::Color tile) {
  constexpr engine::Color kDark{0.15f, 0.20f, 0.23f, 1.0f};
  if (is_orange_tile(tile)) return {kDark, 0.46f, kDark, 0.85f};
  return {{0.275f, 0.33f, 0.376f, 1.0f}, 0.46f, {0.97f, 0.47f, 0.21f, 1.0f}, 0.85f};
}

}  // namespace themes::relief
