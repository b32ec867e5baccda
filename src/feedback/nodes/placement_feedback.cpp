/*
 * Turns landings and cleared lines into short-lived marks and paints them from their ages. `land`
 * and `clear_lines` hand their arguments to the model and then wake the node; from there
 * `_process` ages the marks and asks for a redraw until the model is empty. `_draw` keeps no state
 * of its own: position, width and opacity are computed anew from each mark's age and life. The
 * costliest part is a lane's glow, which is normally blended on the CPU into one mesh, with plain
 * stacked strokes as the fallback.
 */
#include "feedback/nodes/placement_feedback.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "feedback/nodes/fitted_curves.hpp"

namespace feedback {

namespace {

// Rises from 0 at `a` to 1 at `b`, flat at both ends. `a` and `b` must differ, since their
// difference is the divisor.
float smoothstep(float a, float b, float x) {
  const float u = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return u * u * (3.0f - 2.0f * u);
}

// The four corners of a rectangle with the two edge directions leading away from each corner.
struct Corner {
  Vector2 point;
  Vector2 along_x;
  Vector2 along_y;
};

// The corners run top left, top right, bottom right, bottom left, and both directions point along
// the edges into the rectangle's span, so a bracket drawn with them hugs the corner from within.
std::array<Corner, 4> corners_of(const Rect2& rect) {
  const Vector2 a = rect.position;
  const Vector2 b = rect.position + rect.size;
  return {{{a, {1, 0}, {0, 1}},
           {{b.x, a.y}, {-1, 0}, {0, 1}},
           {b, {-1, 0}, {0, -1}},
           {{a.x, b.y}, {1, 0}, {0, -1}}}};
}

// Dashes of `dash` units with gaps of the same length, counted from `from`, the last one cut at
// `to`.
void dashed(engine::CanvasItem& item, Vector2 from, Vector2 to, Color color, float width,
            float dash) {
  const float length = (to - from).length();
  if (length <= 0.0f) return;
  const Vector2 axis = (to - from) / length;
  // With a length of 45 and a dash of 10 the dashes cover 0 to 10, 20 to 30 and 40 to 45. `dash`
  // must be above zero, or the loop would never advance.
  for (float s = 0.0f; s < length; s += 2.0f * dash) {
    item.draw_line(from + axis * s, from + axis * std::min(s + dash, length), color, width, true);
  }
}

// Vertex colours are not premultiplied, so between two rows of different colour and alpha
// the blend bends away from the strokes' own; a fringe gets sub-rows until the bend in the
// middle of each is under this many levels.
constexpr float BEND_LEVELS = 0.35f;
// Caps the vertex count and ends the search for a piece whose bend stays above the limit.
constexpr int MOST_SUB_ROWS = 8;

// What the antialiased stroke of `width_px` covers at `d_px` from its middle: its fringe ramps
// over the pixel around its edge.
float stroke_cover(float width_px, float d_px) {
  // A stroke 4 pixels wide covers fully up to 1.5 pixels from its middle, half at 2 and nothing
  // from 2.5 on. One narrower than a pixel never reaches full cover.
  return std::clamp(0.5f * width_px + 0.5f - d_px, 0.0f, 1.0f);
}

// The strokes blended at `d_px` from the middle, as one colour with its alpha.
Color blend_at(std::span<const LaneGlowStroke> strokes, float scale, float d_px) {
  // Sums with premultiplied colour, bottom stroke first, as drawing them in turn would; two layers
  // of 0.5 give an alpha of 0.75. The division at the end turns the sum back into a plain colour.
  float r = 0, g = 0, b = 0, a = 0;
  for (const LaneGlowStroke& s : strokes) {
    const float k = s.color.a * stroke_cover(s.width * scale, d_px);
    r = r * (1 - k) + s.color.r * k;
    g = g * (1 - k) + s.color.g * k;
    b = b * (1 - k) + s.color.b * k;
    a = a * (1 - k) + k;
  }
  // Nothing covers this point, so dividing would give 0/0. The bottom stroke's colour at zero
  // alpha lets the outer fringe fade out without shifting towards black. `strokes` must not be
  // empty here.
  if (a <= 0.0f) return strokes.front().color.with_alpha(0.0f);
  return Color(r / a, g / a, b / a, a);
}

// How far the rows' interpolated blend strays from the strokes' in the middle of the worst of
// `parts` equal pieces of [from, to], over any background, in levels.
float bend_levels(std::span<const LaneGlowStroke> strokes, float scale, float from, float to,
                  int parts) {
  float worst = 0.0f;
  for (int k = 0; k < parts; ++k) {
    const float a = from + (to - from) * float(k) / float(parts);
    const float b = from + (to - from) * float(k + 1) / float(parts);
    const Color p = blend_at(strokes, scale, a), q = blend_at(strokes, scale, b);
    const Color m = blend_at(strokes, scale, 0.5f * (a + b));
    // The mesh interpolates colour and alpha separately and multiplies them afterwards, so the
    // middle of a piece is compared in that form with the true blend. The alpha error is added
    // because a background channel of up to 1 shows through by that much more or less.
    const float alpha = 0.5f * (p.a + q.a);
    const float alpha_off = std::fabs(alpha - m.a);
    for (const auto channel : {&Color::r, &Color::g, &Color::b}) {
      const float drawn = 0.5f * (p.*channel + q.*channel) * alpha;
      worst = std::max(worst, std::fabs(drawn - m.*channel * m.a) + alpha_off);
    }
  }
  return 255.0f * worst;
}

}  // namespace

void paint_lane_strokes(engine::CanvasItem& canvas, Vector2 low, Vector2 high,
                        std::span<const LaneGlowStroke> strokes) {
  for (const LaneGlowStroke& s : strokes) canvas.draw_line(low, high, s.color, s.width, true);
}

void paint_lane_strip(engine::CanvasItem& canvas, Vector2 low, Vector2 high,
                      std::span<const LaneGlowStroke> strokes, float scale) {
  const float length = (high - low).length();
  // Besides skipping what has no area, this guards the divisions by `length` and `scale` below and
  // the use of the first stroke in `blend_at`.
  if (strokes.empty() || length <= 0.0f || scale <= 0.0f) return;
  const Vector2 normal = Vector2{low.y - high.y, high.x - low.x} / length;
  // Rows (in pixels from the middle) where a fringe starts or ends, then sub-rows where the
  // blend would bend; between the fringes it is flat.
  std::vector<float> edges{0.0f};
  for (const LaneGlowStroke& s : strokes) {
    const float half = 0.5f * s.width * scale;
    // A stroke of 8 pixels gives edges at 3.5 and 4.5. For one under a pixel wide the inner edge
    // is held at 0, so that no row crosses the middle.
    edges.push_back(std::max(0.0f, half - 0.5f));
    edges.push_back(half + 0.5f);
  }
  std::sort(edges.begin(), edges.end());
  // `unique` drops only neighbours, hence the sort first. Equal edges would make strips of no
  // height.
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<float> rows{0.0f};
  for (std::size_t i = 1; i < edges.size(); ++i) {
    int parts = 1;
    while (parts < MOST_SUB_ROWS &&
           bend_levels(strokes, scale, edges[i - 1], edges[i], parts) > BEND_LEVELS)
      ++parts;
    for (int k = 1; k <= parts; ++k)
      rows.push_back(edges[i - 1] + (edges[i] - edges[i - 1]) * float(k) / float(parts));
  }
  // Both sides, from the far edge below the middle to the far edge above it.
  std::vector<Vector2> points;
  std::vector<Color> colors;
  const int n = int(rows.size());
  // The middle row is shared by both sides, so `n` rows become 2n - 1: three rows give five, with
  // ten vertices and four bands.
  for (int i = -(n - 1); i <= n - 1; ++i) {
    const float d = rows[std::abs(i)];
    // Rows are measured in pixels, the canvas in units.
    const Vector2 offset = normal * ((i < 0 ? -d : d) / scale);
    const Color c = blend_at(strokes, scale, d);
    points.push_back(low + offset);
    points.push_back(high + offset);
    colors.push_back(c);
    colors.push_back(c);
  }
  std::vector<int> indices;
  for (int row = 0; row + 1 < 2 * n - 1; ++row) {
    const int a = 2 * row;
    // Each row holds its low vertex, then its high one; the two triangles of a band share the
    // diagonal from `a + 1` to `a + 2`.
    indices.insert(indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
  }
  canvas.draw_mesh(points, {}, colors, indices);
}

PlacementFeedback::PlacementFeedback() : engine::Node2D("PlacementFeedback") {
  set_z_index(Z_INDEX);
}

void PlacementFeedback::_enter_tree() {
  engine::Node2D::_enter_tree();
  // Follows the model instead of assuming it is empty, so marks it already holds go on ageing.
  set_process(!model_.empty());
}

void PlacementFeedback::land(const std::vector<Vector2>& positions, Color tint, bool reduced,
                             bool paper, bool soft) {
  model_.land(positions, tint, reduced, paper, soft);
  wake();
}

void PlacementFeedback::clear_lines(const Rect2& field, board::ClearResult& result, Vector2 center,
                                    Color tint, float step, float half_cell, bool paper, bool soft,
                                    bool reduced) {
  model_.clear_lines(field, result, center, tint, step, half_cell, paper, soft, reduced);
  wake();
}

void PlacementFeedback::reset() {
  model_.reset();
  set_process(false);
  queue_redraw();
}

// Call after the model has changed: if the call added nothing and the model is empty, the update
// stays off.
void PlacementFeedback::wake() {
  set_process(!model_.empty());
  queue_redraw();
}

void PlacementFeedback::_process(double delta) {
  model_.update(delta);
  // Queued before the update may be switched off, so the last mark's disappearance is drawn too.
  queue_redraw();
  if (model_.empty()) set_process(false);
}

void PlacementFeedback::_draw() {
  for (const LandingContact& contact : model_.contacts()) draw_contact(contact);
  for (const SweepLane& lane : model_.lanes()) {
    if (lane.age >= 0.0f) draw_lane(lane);
  }
  for (const BoardFrameMark& frame : model_.frames()) {
    if (frame.age >= 0.0f) draw_frame(frame);
  }
}

void PlacementFeedback::draw_bracket(Vector2 corner, Vector2 along_x, Vector2 along_y, float arm,
                                     Color color, float width) {
  const std::array<Vector2, 3> points{corner + along_x * arm, corner, corner + along_y * arm};
  draw_polyline(points, color, width, true);
}

void PlacementFeedback::draw_contact(const LandingContact& contact) {
  const float t = std::clamp(contact.age / contact.life, 0.0f, 1.0f);
  // The half side grows from 29 to 37 units, fast at first: halfway through the life it is already
  // about 35.6.
  const float radius = 29.0f + 8.0f * (1.0f - std::pow(1.0f - t, 2.5f));
  const float opacity = std::pow(1.0f - t, 1.65f);
  const Color tint = contact.color;
  if (contact.soft) {
    draw_fitted_disc(*this, contact.point, 0.72f * radius,
                     tint.lightened(0.61f).with_alpha(0.22f * opacity * opacity));
    return;
  }
  const Rect2 square{contact.point - Vector2{radius, radius}, {2 * radius, 2 * radius}};
  if (!contact.paper) {
    draw_rect(square, tint.lightened(0.40f).with_alpha(0.24f * opacity * opacity));
  }
  const float arm = 13.0f + 6.0f * t;
  for (const Corner& c : corners_of(square)) {
    if (!contact.paper) {
      draw_bracket(c.point, c.along_x, c.along_y, arm, tint.with_alpha(0.22f * opacity), 7.5f);
    }
    draw_bracket(c.point, c.along_x, c.along_y, arm, tint.with_alpha(0.90f * opacity),
                 contact.paper ? 2.6f : 3.8f);
  }
}

void PlacementFeedback::draw_lane(const SweepLane& lane) {
  const float sweep = std::clamp(lane.age / PlacementFeedbackModel::SWEEP_TIME, 0.0f, 1.0f);
  const float reach = smoothstep(0.0f, 1.0f, sweep);
  // The sweep opens from `source`, a distance along the lane, towards both ends, which are reached
  // at the same moment. With a length of 400 and a source at 100, a reach of 0.5 puts `low` at 50
  // and `high` at 250.
  const Vector2 low = lane.start + lane.axis * (lane.source * (1.0f - reach));
  const Vector2 high = lane.start + lane.axis * (lane.source + (lane.length - lane.source) * reach);
  // The clamp matters: a negative base with a fractional exponent would give NaN. The second
  // factor starts at 0, so a lane fades in instead of popping up.
  const float fade = std::pow(std::max(0.0f, 1.0f - lane.age / lane.life), 1.7f) *
                     smoothstep(0.0f, 0.027f, lane.age);
  const Color grain = lane.paper ? lane.color : lane.color.lightened(0.70f);
  if (lane.paper) {
    for (int i = 0; i < 3; ++i) {
      const Vector2 shift = lane.normal * (-8.0f + 8.0f * float(i));
      dashed(*this, low + shift, high + shift,
             lane.color.with_alpha(fade * (0.64f - 0.10f * float(i))), 2.4f,
             10.0f + 5.0f * float(i));
    }
    return;
  }
  const float tier = float(lane.tier);
  const float glow = lane.soft ? 0.68f : 1.0f;
  const float breadth = (22.0f + 8.0f * tier) * (0.56f + 0.44f * fade);
  Color flare = lane.color;
  if (lane.tier > 1 && !lane.soft) {
    // Higher tiers turn the hue further, by 0.2 at tier 3; `fmod` wraps it, so 0.9 becomes 0.1.
    flare = Color::from_hsv(std::fmod(lane.color.get_h() + 0.10f * (tier - 1.0f), 1.0f), 0.68f,
                            1.0f);
  }
  // Bottom first, as both painters expect: the wide halo, the body, then the bright core, which
  // thins from 9 units to 4 as the lane fades.
  const std::array<LaneGlowStroke, 3> strokes{{
      {lane.color.with_alpha(0.20f * fade * glow), 2.0f * breadth},
      {lane.color.lerp(flare, 0.55f * sweep).with_alpha(0.53f * fade * glow), breadth},
      {grain.with_alpha(0.94f * fade * glow), 4.0f + 5.0f * fade},
  }};
  // The strip's rows hold the blend only as it lands on an untinted layer.
  const Color tinted = get_global_modulate() * get_self_modulate();
  if (tinted == Color(1, 1, 1, 1)) {
    paint_lane_strip(*this, low, high, strokes, get_global_transform_with_canvas().length_scale());
  } else {
    paint_lane_strokes(*this, low, high, strokes);
  }
  if (lane.tier >= 2 && !lane.soft) {
    const Vector2 side = lane.normal * (6.0f + 19.0f * sweep);
    draw_line(low + side, high + side, grain.with_alpha(0.60f * fade), 1.4f, true);
    draw_line(low - side, high - side, lane.color.with_alpha(0.68f * fade), 1.4f, true);
  }
  const Color tip = grain.lerp(flare, 0.28f).with_alpha(0.94f * fade * glow);
  const Vector2 along = lane.axis * (14.0f + 5.0f * tier);
  const Vector2 across = lane.normal * (5.0f + 2.0f * tier);
  for (const Vector2& end : {low, high}) {
    const std::array<Vector2, 4> diamond{end - along, end - across, end + along, end + across};
    draw_colored_polygon(diamond, tip);
  }
  // The end streaks wait until the sweep has reached both ends of the lane.
  if (sweep < 1.0f) return;
  const float tail = std::clamp((lane.age - PlacementFeedbackModel::SWEEP_TIME) / 0.24f, 0.0f, 1.0f);
  const int streaks = lane.tier + 2;
  for (const bool at_low : {true, false}) {
    const Vector2 end = at_low ? low : high;
    const Vector2 outward = at_low ? -lane.axis : lane.axis;
    for (int k = 0; k < streaks; ++k) {
      // Streaks leave the tip as `tail` grows and are spread evenly about the lane's middle: tier
      // 1 has three, ending at -15, 0 and 15 units across. A higher `k` also flies further out.
      const Vector2 p = end + (outward * (18.0f + 8.0f * float(k)) +
                               lane.normal * ((float(k) - (tier + 1.0f) / 2.0f) * 15.0f)) *
                                  tail;
      draw_line(p, p - outward * (8.0f + 3.0f * tier), grain.with_alpha(fade * glow), 3.3f, true);
    }
  }
}

void PlacementFeedback::draw_frame(const BoardFrameMark& frame) {
  const float t = std::clamp(frame.age / frame.life, 0.0f, 1.0f);
  // The frame moves out from the field by up to 18 units, about 14 of them by half its life.
  const float margin = 18.0f * (1.0f - std::pow(1.0f - t, 1.0f / 0.45f));
  const Rect2 rect{frame.field.position - Vector2{margin, margin},
                   frame.field.size + Vector2{2 * margin, 2 * margin}};
  const float fade = smoothstep(0.0f, 0.12f, t) * std::pow(1.0f - t, 2.1f);
  const float arm = 26.0f + 16.0f * float(frame.tier) + 20.0f * t;
  for (const Corner& c : corners_of(rect)) {
    draw_bracket(c.point, c.along_x, c.along_y, arm, frame.color.with_alpha(0.27f * fade), 18.0f);
    draw_bracket(c.point, c.along_x, c.along_y, arm,
                 frame.color.lightened(0.57f).with_alpha(0.76f * fade), 2.7f);
  }
}

}  // namespace feedback
