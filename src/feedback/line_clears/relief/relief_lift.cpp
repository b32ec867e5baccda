/*
 * Computes the lifted tiles as plain data: which are due at a time, how each one is posed, and in
 * what order their parts are painted. The tier picks a row of slots and a stagger, from which the
 * calls are built; each call then becomes a pose, and the shadow and bound rectangles of the poses
 * decide how far parts may be reordered. Tiers are clamped to 1 to 8 on the way in, so the table
 * lookups stay in range.
 */
#include "feedback/line_clears/relief/relief_lift.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace line_clears::relief {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Needs a and b to differ, since it divides by their distance; x outside them gives exactly 0 or
// 1.
float smoothstep(float a, float b, float x) {
  const float u = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return u * u * (3.0f - 2.0f * u);
}

float lerp(float a, float b, float w) { return a + (b - a) * w; }

int tier_index(int tier) { return std::clamp(tier, 1, 8) - 1; }

}  // namespace

// Row n holds n slots, so the tier is also the number of tiles in the first wave. The table is
// static, so the returned reference stays valid.
const std::vector<Vector2>& slots(int tier) {
  static const std::array<std::vector<Vector2>, 8> table = {{
      {{-0.33f, 0.67f}},
      {{-0.77f, 0.65f}, {0.74f, -0.57f}},
      {{-0.72f, -0.53f}, {-0.09f, 0.73f}, {0.69f, -0.48f}},
      {{-0.80f, -0.52f}, {0.83f, -0.51f}, {0.70f, 0.73f}, {-0.70f, 0.71f}},
      {{-0.85f, 0.51f}, {-0.52f, -0.60f}, {-0.03f, -0.75f}, {0.45f, -0.61f}, {0.84f, 0.52f}},
      {{-0.87f, 0.29f}, {-0.59f, 0.70f}, {-0.22f, -0.64f}, {0.24f, 0.78f}, {0.63f, -0.59f},
       {0.86f, 0.38f}},
      {{-0.86f, -0.47f}, {-0.70f, 0.71f}, {-0.45f, 0.55f}, {0.03f, -0.69f}, {0.47f, 0.61f},
       {0.71f, -0.65f}, {0.86f, 0.41f}},
      {{-0.85f, 0.32f}, {-0.69f, -0.66f}, {-0.43f, 0.76f}, {-0.15f, -0.70f}, {0.21f, 0.74f},
       {0.43f, -0.69f}, {0.70f, 0.67f}, {0.88f, -0.36f}},
  }};
  return table[std::size_t(tier_index(tier))];
}

Color orange(int tier) { return Color::hex_rgb(ORANGES[std::size_t(tier_index(tier))]); }

std::vector<Color> relief_palette(int tier) {
  const Color o = orange(tier);
  return {FACE, o, o.darkened(0.19f), o.darkened(0.40f), Color::hex_rgb(0x4A352E), PORCELAIN};
}

// Calls whose tile has not started or is already over are included too; lifted_tile turns those
// down by their elapsed time.
std::vector<LiftCall> lift_calls(int tier, double time, float exit) {
  tier = std::clamp(tier, 1, 8);
  std::vector<LiftCall> calls;
  const std::vector<Vector2>& around = slots(tier);
  const double offset = OFFSETS[std::size_t(tier - 1)];
  for (int i = 0; i < int(around.size()); ++i) {
    // Tile i starts 0.10 seconds after the word plus i staggers: at tier 1 the only tile starts at
    // 0.10, at tier 8 the last of the first wave at 0.10 + 7 * 0.043 = 0.401.
    const double elapsed = time - 0.10 - i * offset;
    calls.push_back({i, around[std::size_t(i)], elapsed, exit});
    if (tier >= 7) {
      // The echo of a slot gets its index raised by the tier, which changes its colour, width and
      // roll. At tier 7, slot 0 returns as index 7: TILE[1] instead of TILE[0], and the opposite
      // roll.
      calls.push_back({i + tier, around[std::size_t(i)] * SECOND_WAVE_SCALE,
                       elapsed - SECOND_WAVE_DELAY, exit * SECOND_WAVE_FADE});
    }
  }
  return calls;
}

LiftedTile lifted_tile(int tier, const LiftCall& call, float edge) {
  tier = std::clamp(tier, 1, 8);
  const int k = call.index;
  LiftedTile tile;
  // From 0.893 seconds (tier 1, index 0) to 1.747 (tier 8, index 3).
  const double lifetime = 0.81 + 0.083 * tier + 0.091 * (k % 4);
  // Outside its lifetime the tile goes back with visible still false and no pose, so callers must
  // test visible before using the rest.
  if (!(call.elapsed > 0.0 && call.elapsed < lifetime)) return tile;
  const float phase = float(call.elapsed / lifetime);
  const float rise = smoothstep(0.0f, 0.27f, phase);
  const float drift = std::sin(kPi * phase) * (12.0f + 2.0f * float(tier));
  const float swing = std::sin(2.0f * kPi * phase + 0.9f * float(k));
  // The tile starts at 0.63 of its slot's distance and spreads to 1.01 during the first 27% of its
  // life. With an edge of 200 and a slot x of 0.86 that is about 108 to 174, before the drift,
  // which swells and returns to zero.
  tile.centre = {call.slot.x * (edge * lerp(0.63f, 1.01f, rise) + 0.43f * drift),
                 call.slot.y * (57.0f + 34.0f * rise + drift) + swing * (6.0f + float(tier))};
  // Fully present from 19% to 48% of its life, then fading until the end.
  tile.presence =
      smoothstep(0.0f, 0.19f, phase) * (1.0f - smoothstep(0.48f, 1.0f, phase)) * call.fade;
  tile.face = TILE[std::size_t(k % 3)];
  tile.width = lerp(11.0f, 20.0f + 1.5f * float(tier) + 3.0f * float(k % 3), rise) * (1.0f - 0.32f * phase);
  // The turning is faked by the height, which swings between 0.40 and 0.99 of the width, so a tile
  // is never seen fully edge-on.
  tile.height = tile.width * (0.40f + 0.59f * std::fabs(std::cos(2.0f * kPi * phase + 0.81f * float(k))));
  tile.roll = std::sin(1.33f * kPi * phase) * (k % 2 == 0 ? 0.48f : -0.72f);
  tile.visible = true;
  return tile;
}

LiftShadow lifted_shadow(const LiftedTile& tile) {
  // Sized by the width alone, so the shadow does not flatten while the tile turns.
  return {tile.centre + Vector2(3.0f, 7.0f), {2.9f * tile.width, 1.88f * tile.width}};
}

engine::Rect2 lifted_shadow_rect(const LiftedTile& tile) {
  const LiftShadow shadow = lifted_shadow(tile);
  return {shadow.centre - shadow.size / 2.0f, shadow.size};
}

engine::Rect2 lifted_body_bound(const LiftedTile& tile) {
  // Both faces turn about their centres (the lit one 2 left and 3 up): their corners stay within
  // half a diagonal of them. Two units more for the edges' antialiasing and rounding.
  const float reach = 0.5f * std::hypot(tile.width, tile.height) + 2.0f;
  const Vector2 r{reach, reach};
  const engine::Rect2 dark{tile.centre - r, 2.0f * r};
  return dark.merge({tile.centre - Vector2(2.0f, 3.0f) - r, 2.0f * r});
}

std::vector<LiftPart> lift_draw_order(const std::vector<LiftedTile>& tiles) {
  // The parts in their original order, each with its rectangle.
  std::vector<LiftPart> parts;
  // Parallel to parts: the same index means the same part in both, and in drawn.
  std::vector<engine::Rect2> rects;
  for (int i = 0; i < int(tiles.size()); ++i) {
    parts.push_back({i, true});
    rects.push_back(lifted_shadow_rect(tiles[std::size_t(i)]));
    parts.push_back({i, false});
    rects.push_back(lifted_body_bound(tiles[std::size_t(i)]));
  }
  // Runs of one kind: a part joins the run when every part before it that overlaps it is
  // already drawn; then the other kind's run begins (the first part not drawn is always ready,
  // so every run but perhaps the first draws something).
  std::vector<LiftPart> order;
  // Two tiles far apart give both shadows, then both faces. If the second shadow overlaps the
  // first tile's faces it must wait for them, which gives shadow, faces, shadow, faces.
  std::vector<bool> drawn(parts.size(), false);
  bool shadow = true;
  while (order.size() < parts.size()) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (drawn[i] || parts[i].shadow != shadow) continue;
      bool ready = true;
      // Only earlier parts can block; a later one that overlaps this part waits for it in turn.
      for (std::size_t j = 0; j < i && ready; ++j)
        ready = drawn[j] || !rects[j].intersects(rects[i], true);
      if (!ready) continue;
      drawn[i] = true;
      order.push_back(parts[i]);
    }
    shadow = !shadow;
  }
  return order;
}

}  // namespace line_clears::relief
