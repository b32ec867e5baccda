/*
 * Works out the geometry and timing of the mirror effect. A piece's height comes from its distance
 * to the board and its pickup, and that height sets how far its image shrinks and drops. The other
 * functions size the mirror, join the tiles near the board into separate boxes, number the corner
 * cells and smooth the hand light between frames.
 */
#include "themes/chrom/chrome_rules.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace themes {

float chrome_height_at(engine::Vector2 center, engine::Rect2 field, float layout_scale) {
  const engine::Vector2 nearest{
      std::clamp(center.x, field.position.x, field.position.x + field.size.x),
      std::clamp(center.y, field.position.y, field.position.y + field.size.y)};
  // Inside the field the nearest point is the centre itself, so the distance is 0. Outside, 100
  // layout units give 9 + 40 = 49, and the cap of 90 is reached at 202.5.
  const float distance = (center - nearest).length() / std::max(layout_scale, 0.001f);
  return CHROME_REST_HEIGHT + std::min(0.40f * distance, CHROME_MAX_HEIGHT - CHROME_REST_HEIGHT);
}

float chrome_piece_height(std::optional<float> pinned, engine::Vector2 center, engine::Rect2 field,
                          float layout_scale, bool held, double pickup_progress) {
  if (pinned) return *pinned;
  float h = chrome_height_at(center, field, layout_scale);
  if (held) {
    // The lift eases out: at half the pickup rest is 0.5 and lift 0.875, for a height of about 64.
    // The maximum below keeps a piece already higher from sinking.
    const float rest = 1.0f - float(std::clamp(pickup_progress, 0.0, 1.0));
    const float lift = 1.0f - rest * rest * rest;
    h = std::max(h, CHROME_REST_HEIGHT + 63.0f * lift);
  }
  return h;
}

engine::Vector2 chrome_projection(engine::Vector2 point, engine::Vector2 center, float height,
                                  float layout_scale, float viewport_height) {
  const float r = std::clamp(height / CHROME_MAX_HEIGHT, 0.0f, 1.0f);
  const engine::Vector2 pulled =
      center + (point - center) * engine::Vector2(1.0f - 0.025f * r, 1.0f - 0.16f * r);
  return pulled + engine::Vector2(0.0f, height * 1.65f * layout_scale / viewport_height);
}

std::optional<engine::Vector2i> chrome_mirror_size(engine::Vector2i viewport) {
  if (viewport.x <= 0 || viewport.y <= 0) return std::nullopt;
  // Halves round away from zero.
  const double tall = std::round(double(CHROME_MIRROR_WIDTH) * viewport.y / viewport.x);
  // A 1080 by 1920 viewport gives a height of 640; very wide or very tall ones are held at 180 or
  // 800.
  return engine::Vector2i{CHROME_MIRROR_WIDTH, int(std::clamp(tall, 180.0, 800.0))};
}

std::vector<engine::Rect2> chrome_reflection_bounds(const std::vector<ChromeMirrorTile>& tiles,
                                                    engine::Rect2 board, engine::Vector2 texel) {
  // A read takes the texels within one texel of its point; half a texel more keeps rounding on
  // the safe side.
  const engine::Vector2 reach = texel * 1.5f;
  std::vector<engine::Rect2> boxes;
  for (const ChromeMirrorTile& tile : tiles) {
    const engine::Vector2 half = tile.size.abs() * 0.5f + reach;
    engine::Rect2 seen(tile.center - half, half * 2.0f);
    if (!seen.intersects(board, true)) continue;
    // Joined with every box it overlaps, and those with the next, until none overlaps.
    for (bool joined = true; joined;) {
      joined = false;
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!boxes[i].intersects(seen, true)) continue;
        // The merged box can reach boxes already passed over, so the scan starts again. Each join
        // removes a box, so it ends.
        seen = seen.merge(boxes[i]);
        boxes.erase(boxes.begin() + std::ptrdiff_t(i));
        joined = true;
        break;
      }
    }
    boxes.push_back(seen);
  }
  return boxes;
}

std::optional<int> chrome_corner(std::optional<int> board_index) {
  static constexpr std::array<int, 4> kCorners{0, 7, 56, 63};
  if (!board_index) return std::nullopt;
  const auto at = std::find(kCorners.begin(), kCorners.end(), *board_index);
  if (at == kCorners.end()) return std::nullopt;
  return int(at - kCorners.begin());
}

ChromeHand advance_chrome_hand(ChromeHand hand, double delta, std::optional<engine::Vector2> held) {
  const float step = float(std::max(delta, 0.0));
  if (held) {
    // The exponential keeps the pace independent of the frame rate: 0.1 s closes about 63 % of the
    // gap to a resting piece, in one step or two.
    const float k = 1.0f - std::exp(-10.0f * step);
    hand.x += (held->x - hand.x) * k;
    hand.y += (held->y - hand.y) * k;
    hand.z += (1.0f - hand.z) * k;
  } else {
    // The position stays put, so the light fades where it was, from full strength in about 0.29 s.
    hand.z = std::max(0.0f, hand.z - 3.5f * step);
  }
  return hand;
}

}  // namespace themes
