/*
 * Works out what the held piece's shadow is drawn from: flat boxes with a style each, or the
 * parameters of a soft shadow. DragShadowModel::set_shape compares its inputs with the last call's
 * and on a change fills one of the two forms, which readers then fetch. The free functions
 * evaluate the soft shadow on the CPU: the distance to the nearest square goes into the shade, and
 * the cover bounds where that shade is above zero.
 */
#include "feedback/drag_shadow_model.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/os/value_hash.hpp"
#include "feedback/board_geometry.hpp"
#include "feedback/curve_detail.hpp"
#include "themes/shared/pigment_shadow.hpp"

namespace feedback {

namespace {

constexpr Color PLUSH_SHADOW{0.16f, 0.025f, 0.08f, 1.0f};

// Each field of Inputs goes in; a field added there belongs here too, or two different shadows
// could carry the same key.
std::int64_t inputs_hash(const board::Shape& shape, bool plush, bool jelly, bool clay,
                         Color receiver) {
  engine::ValueHasher h;
  h.begin_list(shape.size());
  for (const board::Cell& c : shape) h.add_integer(c.x).add_integer(c.y);
  h.add_flag(plush).add_flag(jelly).add_flag(clay);
  h.add_real(receiver.r).add_real(receiver.g).add_real(receiver.b).add_real(receiver.a);
  // Kept non-negative so it never meets the "nothing built" mark.
  return static_cast<std::int64_t>(h.value() >> 1);
}

float smoothstep(float edge0, float edge1, float x) {
  if (edge1 == edge0) return x < edge0 ? 0.0f : 1.0f;
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

Color drag_shadow_receiver(const themes::BoardLook& look) {
  if (look.toybox) return TOYBOX_SHADOW_RECEIVER;
  return themes::_pigment_shadow(themes::look_middle_color(look), 0.55f);
}

SoftShadowParams soft_shadow_params(const board::Shape& shape, Color receiver) {
  SoftShadowParams params;
  // Starting from one cell, an empty shape still gets a valid rect. The bounds only grow right and
  // down, so cells are expected at non-negative coordinates. A cell past the ninth adds neither a
  // centre nor size.
  Vector2 bounds(CELL_SIZE, CELL_SIZE);
  for (std::size_t i = 0; i < shape.size() && i < std::size_t(SOFT_SHADOW_MAX_CELLS); ++i) {
    const Vector2 offset = Vector2(float(shape[i].x), float(shape[i].y)) * CELL_STEP;
    params.centers.push_back(offset + Vector2(36, 36));
    bounds.x = std::max(bounds.x, offset.x + CELL_SIZE);
    bounds.y = std::max(bounds.y, offset.y + CELL_SIZE);
  }
  params.count = static_cast<int>(params.centers.size());
  // The 60-unit margin leaves room for the widest falloff, 1.6 * 18 = 28.8 units beyond a square
  // at full lift.
  params.rect = Rect2(Vector2(-SOFT_SHADOW_MARGIN, -SOFT_SHADOW_MARGIN),
                      bounds + Vector2(2 * SOFT_SHADOW_MARGIN, 2 * SOFT_SHADOW_MARGIN));
  params.extent = params.rect.size;
  params.receiver = receiver;
  return params;
}

float soft_shadow_distance(Vector2 point, std::span<const Vector2> centers) {
  constexpr float HALF_SIDE = 24.0f;
  constexpr float CORNER = 11.0f;
  float best = 1e9f;
  for (const Vector2 c : centers) {
    // The corner radius comes off at the end, which rounds the 24-unit half side out to 35. A
    // point 35 right of a centre gives q = (11, -24) and d = 11 + 0 - 11 = 0; the centre itself
    // gives 0 - 24 - 11 = -35.
    const Vector2 q = (point - c).abs() - Vector2(HALF_SIDE, HALF_SIDE);
    const Vector2 outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
    const float d = outside.length() + std::min(std::max(q.x, q.y), 0.0f) - CORNER;
    best = std::min(best, d);
  }
  return best;
}

float soft_shadow_shade(float d, float height) {
  const float h = soft_shadow_height(height);
  // Lifting widens the blur from 2.1 to 18 and thins the peak from 0.30 to 0.22; on the edge (d =
  // 0) the shade is about 0.23 at rest and 0.17 fully lifted. soft_shadow_cover repeats this
  // spread and the 1.6 below, so they have to change together.
  const float s = 2.1f + (18.0f - 2.1f) * h;
  return (1.0f - smoothstep(-0.7f * s, 1.6f * s, d)) * (0.30f + (0.22f - 0.30f) * h);
}

std::vector<Rect2> soft_shadow_cover(std::span<const Vector2> centers, float height) {
  const float h = soft_shadow_height(height);
  const float s = 2.1f + (18.0f - 2.1f) * h;
  // The shade is zero from 1.6 s past the square, whose side sits a unit inside the cell; half
  // a unit more keeps the GPU's rounding inside.
  const float reach = 1.6f * s - 1.0f + 0.5f;
  std::vector<Rect2> grown;
  for (const Vector2 c : centers)
    grown.emplace_back(c - Vector2(36 + reach, 36 + reach),
                       Vector2(72 + 2 * reach, 72 + 2 * reach));
  std::vector<float> ys;
  for (const Rect2& r : grown) {
    ys.push_back(r.position.y);
    ys.push_back(r.end().y);
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  // Horizontal bands between the rects' top and bottom edges, each a few merged runs; a band
  // whose runs match the one above only lengthens its rects.
  std::vector<Rect2> cover;
  std::vector<std::pair<float, float>> above;
  std::size_t above_first = 0;
  for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
    const float top = ys[k], bottom = ys[k + 1];
    std::vector<std::pair<float, float>> runs;
    for (const Rect2& r : grown) {
      if (r.position.y <= top && r.end().y >= bottom) runs.emplace_back(r.position.x, r.end().x);
    }
    // Sorted by left edge, a run can only join the last merged one. Touching runs join as well, so
    // the rects of a band never overlap.
    std::sort(runs.begin(), runs.end());
    std::vector<std::pair<float, float>> merged;
    for (const auto& run : runs) {
      if (!merged.empty() && run.first <= merged.back().second) {
        merged.back().second = std::max(merged.back().second, run.second);
      } else {
        merged.push_back(run);
      }
    }
    // A band without runs empties `above`, so new rects start below a gap. If rounding makes the
    // last end differ from `top`, the band just gets rects of its own.
    if (!merged.empty() && merged == above && cover.size() - above_first == merged.size() &&
        cover.back().end().y == top) {
      for (std::size_t i = above_first; i < cover.size(); ++i)
        cover[i].size.y = bottom - cover[i].position.y;
      continue;
    }
    above_first = cover.size();
    for (const auto& [left, right] : merged)
      cover.emplace_back(Vector2(left, top), Vector2(right - left, bottom - top));
    above = std::move(merged);
  }
  return cover;
}

bool DragShadowModel::set_shape(const board::Shape& shape, bool plush, bool jelly, bool clay,
                                Color receiver) {
  Inputs inputs{shape, plush, jelly, clay, receiver};
  // The inputs themselves decide, so a hash collision can never keep a stale shadow.
  if (last_ && *last_ == inputs) return false;
  geometry_key_ = inputs_hash(shape, plush, jelly, clay, receiver);
  last_ = std::move(inputs);
  ++rebuilds_;
  boxes_.clear();
  styles_.clear();
  // A soft shadow built earlier stays stored when the look turns flat and is only hidden, so
  // readers must check its visibility too.
  if (clay_cast_) clay_cast_visible_ = clay;
  if (clay) {
    clay_cast_ = soft_shadow_params(shape, receiver);
    clay_cast_visible_ = true;
    return true;
  }

  const std::set<board::Cell> cells(shape.begin(), shape.end());
  const auto has = [&](int x, int y) { return cells.contains(board::Cell{x, y}); };
  for (const board::Cell& c : shape) {
    const bool right = has(c.x + 1, c.y);
    const bool down = has(c.x, c.y + 1);
    const bool up = has(c.x, c.y - 1);
    const bool left = has(c.x - 1, c.y);
    // A box reaches exactly to the start of its right or lower neighbour, so the translucent boxes
    // meet without a gap or a darker overlap.
    boxes_.emplace_back(Vector2(float(c.x), float(c.y)) * CELL_STEP,
                        Vector2(right ? CELL_STEP : CELL_SIZE, down ? CELL_STEP : CELL_SIZE));
    ShadowBoxStyle style;
    if (plush) {
      style.fill = PLUSH_SHADOW.with_alpha(0.15f);
      style.shadow = PLUSH_SHADOW.with_alpha(0.11f);
      style.corners = {16, 16, 16, 16};
    } else {
      style.fill = Color(0, 0, 0, 0.18f);
      style.shadow = Color(0, 0, 0, 0.10f);
      // Only a corner with no neighbour on either of its sides is rounded: the left cell of a
      // horizontal pair gets {5, 0, 0, 5}.
      style.corners = {!up && !left ? 5.0f : 0.0f, !up && !right ? 5.0f : 0.0f,
                       !down && !right ? 5.0f : 0.0f, !down && !left ? 5.0f : 0.0f};
    }
    // Jelly overrides the plush corners too, and must do so before the chords are counted from the
    // largest corner.
    if (jelly) style.corners = {7, 7, 7, 7};
    style.shadow_size = 7.0f;
    style.shadow_chords = shadow_corner_chords(
        *std::max_element(style.corners.begin(), style.corners.end()), style.shadow_size,
        style.shadow.a);
    styles_.push_back(style);
  }
  return true;
}

}  // namespace feedback
