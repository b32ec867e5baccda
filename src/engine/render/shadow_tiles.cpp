#include "engine/render/shadow_tiles.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/core/convex_hull.hpp"

namespace engine {
namespace {

// Rounding room on every side, in pixels: the trace's crossings are worked out in floats.
constexpr float kSpare = 1.0f;
// Blocks of tiles are tried first, so an occluder is tested against the tiles near its shadow.
constexpr int kBlockTiles = 4;

// The hull of two boxes, which holds every segment from a point of one to a point of the other.
struct Hull {
  std::array<Vector2, 8> points;
  std::size_t size = 0;
  Vector2 lo, hi;
};

Hull hull_of(const Rect2& from, const Rect2& to) {
  Hull h;
  h.lo =
      Vector2(std::min(from.position.x, to.position.x), std::min(from.position.y, to.position.y));
  h.hi = Vector2(std::max(from.end().x, to.end().x), std::max(from.end().y, to.end().y));
  h.points = {from.position,
              Vector2(from.end().x, from.position.y),
              Vector2(from.position.x, from.end().y),
              from.end(),
              to.position,
              Vector2(to.end().x, to.position.y),
              Vector2(to.position.x, to.end().y),
              to.end()};
  h.size = convex_hull(h.points);
  return h;
}

// A box apart from the hull's bounds, or on the far side of one of its edges, meets none of the
// segments it holds.
bool hull_meets(const Hull& h, const Rect2& box) {
  if (box.end().x < h.lo.x || box.position.x > h.hi.x || box.end().y < h.lo.y ||
      box.position.y > h.hi.y)
    return false;
  if (h.size < 3) return true;
  const std::array<Vector2, 4> corners{box.position, Vector2(box.end().x, box.position.y),
                                       Vector2(box.position.x, box.end().y), box.end()};
  for (std::size_t i = 0; i < h.size; ++i) {
    const Vector2 a = h.points[i], b = h.points[(i + 1) % h.size];
    bool apart = true;
    for (const Vector2 c : corners) apart = apart && turn(a, b, c) < 0;
    if (apart) return false;
  }
  return true;
}

}  // namespace

bool segments_can_cross(const Rect2& from, const Rect2& to, const Rect2& box) {
  return hull_meets(hull_of(from, to), box);
}

std::optional<ShadowTiles> shadow_tiles(std::span<const float> row, Vector2 light, float smoothing,
                                        const TracedArea& whole) {
  if (whole.empty() || !std::isfinite(light.x) || !std::isfinite(light.y) ||
      !std::isfinite(smoothing))
    return std::nullopt;
  // Each occluder's box (its entry's header) and where its entry starts, in texels.
  struct Occluder {
    Rect2 box;
    float entry;
  };
  std::vector<Occluder> occluders;
  for (std::size_t at = 0; at + 8 <= row.size();) {
    const float count = row[at + 4];
    for (std::size_t i = 0; i < 4; ++i)
      if (!std::isfinite(row[at + i])) return std::nullopt;
    if (!(count >= 0.0f) || count > float(row.size())) return std::nullopt;
    const Rect2 box(row[at], row[at + 1], row[at + 2] - row[at], row[at + 3] - row[at + 1]);
    occluders.push_back({box.grow(kSpare), float(at / 4)});
    at += 8 + 4 * static_cast<std::size_t>(count);
    if (at > row.size()) return std::nullopt;
  }
  // The taps lie within half the smoothing of the light.
  const float r = 0.5f * std::abs(smoothing) + kSpare;
  const Rect2 taps(light - Vector2(r, r), Vector2(2 * r, 2 * r));

  ShadowTiles tiles;
  if (whole.x0 < 0 || whole.y0 < 0) return std::nullopt;
  tiles.x0 = whole.x0 / kShadowTileSize * kShadowTileSize;
  tiles.y0 = whole.y0 / kShadowTileSize * kShadowTileSize;
  tiles.columns = (whole.x1 - tiles.x0 + kShadowTileSize - 1) / kShadowTileSize;
  tiles.rows = (whole.y1 - tiles.y0 + kShadowTileSize - 1) / kShadowTileSize;
  tiles.lists.assign(std::size_t(tiles.columns) * std::size_t(tiles.rows) * kShadowTileFloats,
                     0.0f);
  // Tiles [tx0, tx1) x [ty0, ty1) as a box of pixels, cut to the reach.
  const auto area = [&](int tx0, int ty0, int tx1, int ty1) {
    const float x0 = float(std::max(whole.x0, tiles.x0 + tx0 * kShadowTileSize));
    const float y0 = float(std::max(whole.y0, tiles.y0 + ty0 * kShadowTileSize));
    const float x1 = float(std::min(whole.x1, tiles.x0 + tx1 * kShadowTileSize));
    const float y1 = float(std::min(whole.y1, tiles.y0 + ty1 * kShadowTileSize));
    return Rect2(x0, y0, x1 - x0, y1 - y0);
  };
  // Each block's and tile's hull once; occluders in the row's order, so each list keeps it.
  std::vector<Hull> tile_hulls(std::size_t(tiles.columns) * std::size_t(tiles.rows));
  std::vector<bool> tile_hull_made(tile_hulls.size(), false);
  for (int by = 0; by < tiles.rows; by += kBlockTiles) {
    for (int bx = 0; bx < tiles.columns; bx += kBlockTiles) {
      const int ex = std::min(tiles.columns, bx + kBlockTiles);
      const int ey = std::min(tiles.rows, by + kBlockTiles);
      const Hull block = hull_of(area(bx, by, ex, ey), taps);
      for (const Occluder& o : occluders) {
        if (!hull_meets(block, o.box)) continue;
        for (int ty = by; ty < ey; ++ty) {
          for (int tx = bx; tx < ex; ++tx) {
            const std::size_t at = std::size_t(ty) * std::size_t(tiles.columns) + std::size_t(tx);
            if (!tile_hull_made[at]) {
              tile_hulls[at] = hull_of(area(tx, ty, tx + 1, ty + 1), taps);
              tile_hull_made[at] = true;
            }
            if (!hull_meets(tile_hulls[at], o.box)) continue;
            float* list = tiles.lists.data() + at * kShadowTileFloats;
            const int count = static_cast<int>(list[0]);
            if (count + 1 >= kShadowTileFloats) return std::nullopt;
            list[count + 1] = o.entry;
            list[0] = float(count + 1);
          }
        }
      }
    }
  }
  return tiles;
}

ShadowMapParts split_by_tiles(const ShadowTiles& tiles, std::span<const TracedArea> areas) {
  ShadowMapParts parts;
  const auto shadowed = [&](int tx, int ty) {
    return tiles.lists[(std::size_t(ty) * std::size_t(tiles.columns) + std::size_t(tx)) *
                       kShadowTileFloats] > 0.0f;
  };
  const int x_end = tiles.x0 + tiles.columns * kShadowTileSize;
  const int y_end = tiles.y0 + tiles.rows * kShadowTileSize;
  for (const TracedArea& a : areas) {
    const TracedArea c{std::max(a.x0, tiles.x0), std::max(a.y0, tiles.y0), std::min(a.x1, x_end),
                       std::min(a.y1, y_end)};
    if (c.empty()) continue;
    // Runs of one kind along each row of tiles, joined with the same run of the row above.
    std::vector<std::pair<TracedArea, bool>> open, next;
    const int tx0 = (c.x0 - tiles.x0) / kShadowTileSize,
              tx1 = (c.x1 - 1 - tiles.x0) / kShadowTileSize;
    const int ty0 = (c.y0 - tiles.y0) / kShadowTileSize,
              ty1 = (c.y1 - 1 - tiles.y0) / kShadowTileSize;
    for (int ty = ty0; ty <= ty1; ++ty) {
      const int y0 = std::max(c.y0, tiles.y0 + ty * kShadowTileSize);
      const int y1 = std::min(c.y1, tiles.y0 + (ty + 1) * kShadowTileSize);
      next.clear();
      for (int tx = tx0; tx <= tx1;) {
        const bool kind = shadowed(tx, ty);
        int end = tx + 1;
        while (end <= tx1 && shadowed(end, ty) == kind) ++end;
        const TracedArea run{std::max(c.x0, tiles.x0 + tx * kShadowTileSize), y0,
                             std::min(c.x1, tiles.x0 + end * kShadowTileSize), y1};
        const auto above = std::find_if(open.begin(), open.end(), [&](const auto& o) {
          return o.second == kind && o.first.x0 == run.x0 && o.first.x1 == run.x1 &&
                 o.first.y1 == run.y0;
        });
        if (above != open.end()) {
          next.push_back({{run.x0, above->first.y0, run.x1, run.y1}, kind});
          open.erase(above);
        } else {
          next.push_back({run, kind});
        }
        tx = end;
      }
      for (const auto& o : open) (o.second ? parts.traced : parts.lit).push_back(o.first);
      open.swap(next);
    }
    for (const auto& o : open) (o.second ? parts.traced : parts.lit).push_back(o.first);
  }
  return parts;
}

}  // namespace engine
