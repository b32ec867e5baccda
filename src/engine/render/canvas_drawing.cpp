/*
 * Turns drawing calls into a list of commands instead of drawing at once. A shape, texture or text
 * call builds a command body holding its own copy of the caller's points and hands it to record(),
 * which stamps it with the transform in force at that moment. Commands keep the order of the
 * calls, and a transform affects only what is recorded after it is set. Several calls are thin
 * layers over others: draw_texture goes through draw_texture_rect, and strings are shaped and then
 * passed to draw_shaped_line.
 */
#include "engine/render/canvas_drawing.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/style_box.hpp"

namespace engine {

// Replaces the current transform instead of composing with it, and leaves the stack alone, so a
// later pop still restores what the matching push saved.
void CanvasDrawing::draw_set_transform(Vector2 position, float rotation, Vector2 scale) {
  transform_ = Transform2D::from_components(rotation, scale, position);
}

void CanvasDrawing::draw_set_transform_matrix(const Transform2D& transform) {
  transform_ = transform;
}

void CanvasDrawing::draw_push_transform(const Transform2D& transform) {
  transform_stack_.push_back(transform_);
  // The pushed transform applies to a point first, then the one already in force. Pushing a move
  // of (10, 0) onto a scale of 2 takes the point (1, 0) to (11, 0) and then to (22, 0).
  transform_ = transform_ * transform;
}

void CanvasDrawing::draw_pop_transform() {
  // An unmatched pop does nothing and keeps the current transform.
  if (transform_stack_.empty()) return;
  transform_ = transform_stack_.back();
  transform_stack_.pop_back();
}

void CanvasDrawing::clear_draw_commands() {
  commands_.clear();
  // The transform and its stack are reset along with the commands, so a push left open in one
  // recording cannot shift the next one.
  transform_ = Transform2D();
  transform_stack_.clear();
}

void CanvasDrawing::record(DrawCommandBody body) {
  // The transform is copied into the command, so changing it later does not move what is already
  // recorded.
  commands_.push_back(DrawCommand{transform_, std::move(body)});
}

void CanvasDrawing::draw_rect(const Rect2& rect, Color color, bool filled, float width,
                              bool antialiased) {
  // The four corners run around the rect from a, through (b.x, a.y) and b, to (a.x, b.y). The UVs
  // in the filled case are listed in the same order and must stay so.
  const Vector2 a = rect.position, b = rect.end();
  if (filled) {
    // A shader on the rect reads UV from (0, 0) at its top-left to (1, 1) at its bottom-right.
    record(PolygonCommand{
        {a, {b.x, a.y}, b, {a.x, b.y}}, {color}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, nullptr,
        antialiased});
    // A filled rect ignores width.
    return;
  }
  // The stroke is centred on the rect's edge.
  record(PolylineCommand{{a, {b.x, a.y}, b, {a.x, b.y}}, {color}, width, true, antialiased});
}

void CanvasDrawing::draw_rounded_rect(const Rect2& rect, const std::array<float, 4>& radii,
                                      Color color, bool antialiased) {
  // Fields not set here keep the command's defaults. The overload taking a RoundedRectCommand is
  // the way to set them.
  RoundedRectCommand cmd;
  cmd.rect = rect;
  cmd.radii = radii;
  cmd.color = color;
  cmd.antialiased = antialiased;
  record(cmd);
}

void CanvasDrawing::draw_line(Vector2 from, Vector2 to, Color color, float width,
                              bool antialiased) {
  record(PolylineCommand{{from, to}, {color}, width, false, antialiased});
}

void CanvasDrawing::draw_dashed_line(Vector2 from, Vector2 to, Color color, float width, float dash,
                                     bool aligned, bool antialiased) {
  const float length = from.distance_to(to);
  // A zero length would divide by zero in dir, and a dash of zero would never advance the loop.
  if (length <= 0 || dash <= 0) return;
  const Vector2 dir = (to - from) / length;
  // Aligned: stretch the dashes so the line starts and ends with a full dash.
  int count = static_cast<int>(std::floor(length / (2 * dash)));
  float step = dash;
  // With count gaps there are count + 1 dashes, which makes 2 * count + 1 equal steps. For length
  // 12 and dash 2, count is 3 and step is 12 / 7, about 1.71, giving four dashes and three gaps.
  if (aligned && count > 0) step = length / (2 * count + 1);
  for (float t = 0; t < length; t += 2 * step) {
    // When unaligned, the last dash is cut at the end of the line. Length 9 with dash 2 gives 0 to
    // 2, 4 to 6 and 8 to 9.
    const float end = std::min(length, t + step);
    record(PolylineCommand{{from + dir * t, from + dir * end}, {color}, width, false, antialiased});
  }
}

void CanvasDrawing::draw_polyline(std::span<const Vector2> points, Color color, float width,
                                  bool antialiased) {
  // Fewer than two points make no segment. The points are copied, so the caller's array need not
  // outlive the call.
  if (points.size() < 2) return;
  record(PolylineCommand{{points.begin(), points.end()}, {color}, width, false, antialiased});
}

void CanvasDrawing::draw_polyline_colors(std::span<const Vector2> points,
                                         std::span<const Color> colors, float width,
                                         bool antialiased) {
  if (points.size() < 2 || colors.empty()) return;
  record(PolylineCommand{
      {points.begin(), points.end()}, {colors.begin(), colors.end()}, width, false, antialiased});
}

void CanvasDrawing::draw_closed_polyline(std::span<const Vector2> points, Color color, float width,
                                         bool antialiased) {
  if (points.size() < 2) return;
  // The true flag closes the outline from the last point back to the first, so the caller need not
  // repeat the first point.
  record(PolylineCommand{{points.begin(), points.end()}, {color}, width, true, antialiased});
}

void CanvasDrawing::draw_polygon(std::span<const Vector2> points, std::span<const Color> colors,
                                 std::span<const Vector2> uvs, std::shared_ptr<Texture> texture) {
  if (points.size() < 3 || colors.empty()) return;
  PolygonCommand cmd;
  cmd.points.assign(points.begin(), points.end());
  cmd.colors.assign(colors.begin(), colors.end());
  // UVs are taken only when there is one for each point. With any other count they are left out as
  // a whole, and the polygon is still recorded.
  if (uvs.size() == points.size()) cmd.uvs.assign(uvs.begin(), uvs.end());
  cmd.texture = std::move(texture);
  record(std::move(cmd));
}

void CanvasDrawing::draw_colored_polygon(std::span<const Vector2> points, Color color,
                                         std::span<const Vector2> uvs,
                                         std::shared_ptr<Texture> texture) {
  // The array only has to live until draw_polygon has copied it into the command.
  const Color one[1] = {color};
  draw_polygon(points, one, uvs, std::move(texture));
}

void CanvasDrawing::draw_hard_edged_polygon(std::span<const Vector2> points, Color color) {
  if (points.size() < 3) return;
  record(PolygonCommand{{points.begin(), points.end()}, {color}, {}, nullptr, false});
}

namespace {
// The segment count grows with the radius within fixed limits: radius 10 gives 16, radius 51 gives
// 41 (40.8 rounded up) and radius 200 gives 128. The radius is in local units, so a scale in the
// draw transform does not add segments.
int circle_segments(float radius) {
  return std::clamp(static_cast<int>(std::ceil(radius * 0.8f)), 16, 128);
}
}  // namespace

void CanvasDrawing::draw_circle(Vector2 center, float radius, Color color, bool filled, float width,
                                bool antialiased) {
  if (radius <= 0) return;
  const int n = circle_segments(radius);
  std::vector<Vector2> points(static_cast<std::size_t>(n));
  // The points stop one step short of the full turn. The closed flag of the outline joins the last
  // to the first, so no point is doubled.
  for (int i = 0; i < n; ++i)
    points[static_cast<std::size_t>(i)] = center + Vector2::from_angle(kTau * i / n) * radius;
  if (filled) {
    // Filled circles are always smooth-edged; the flag only matters for outlines.
    record(PolygonCommand{std::move(points), {color}, {}, nullptr, true});
  } else {
    record(PolylineCommand{std::move(points), {color}, width, true, antialiased});
  }
}

void CanvasDrawing::draw_arc(Vector2 center, float radius, float start_angle, float end_angle,
                             int point_count, Color color, float width, bool antialiased) {
  // At least two points are needed, as the angle step below divides by point_count - 1.
  if (point_count < 2 || radius <= 0) return;
  std::vector<Vector2> points(static_cast<std::size_t>(point_count));
  for (int i = 0; i < point_count; ++i) {
    // Both ends are included: 0 to pi with 5 points gives steps of pi / 4. An end angle below the
    // start runs the other way.
    const float a = start_angle + (end_angle - start_angle) * i / (point_count - 1);
    points[static_cast<std::size_t>(i)] = center + Vector2::from_angle(a) * radius;
  }
  record(PolylineCommand{std::move(points), {color}, width, false, antialiased});
}

void CanvasDrawing::draw_soft_spot(Vector2 center, float radius, Color color) {
  if (radius <= 0) return;
  record(SoftSpotCommand{center, radius, color});
}

void CanvasDrawing::draw_mesh(std::span<const Vector2> points, std::span<const Vector2> uvs,
                              std::span<const Color> colors, std::span<const int> indices,
                              std::shared_ptr<Texture> texture) {
  MeshCommand cmd;
  cmd.points.assign(points.begin(), points.end());
  cmd.uvs.assign(uvs.begin(), uvs.end());
  cmd.colors.assign(colors.begin(), colors.end());
  // Indices outside the vertex list are dropped with their triangle.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    // Indices are read in threes, and one or two left over at the end are ignored. With 4 points
    // the valid range is 0 to 3, so the triangle 0, 1, 4 is skipped while those around it keep
    // their order.
    const int n = static_cast<int>(points.size());
    if (indices[i] < 0 || indices[i] >= n || indices[i + 1] < 0 || indices[i + 1] >= n ||
        indices[i + 2] < 0 || indices[i + 2] >= n)
      continue;
    cmd.indices.insert(cmd.indices.end(), {indices[i], indices[i + 1], indices[i + 2]});
  }
  cmd.texture = std::move(texture);
  record(std::move(cmd));
}

void CanvasDrawing::draw_texture(std::shared_ptr<Texture> texture, Vector2 position,
                                 Color modulate) {
  if (!texture) return;
  // The size has to be read before the texture pointer is moved into the call below.
  const Rect2 rect(position,
                   {static_cast<float>(texture->width()), static_cast<float>(texture->height())});
  draw_texture_rect(std::move(texture), rect, false, modulate);
}

void CanvasDrawing::draw_texture_rect(std::shared_ptr<Texture> texture, const Rect2& rect,
                                      bool tile, Color modulate, bool transpose) {
  if (!texture) return;
  TextureRectCommand cmd;
  cmd.texture = std::move(texture);
  cmd.rect = rect;
  cmd.modulate = modulate;
  cmd.tile = tile;
  // The whole texture is meant here, so source keeps its default and there is no region to clip
  // to.
  cmd.clip_uv = false;
  cmd.transpose = transpose;
  record(std::move(cmd));
}

void CanvasDrawing::draw_texture_rect_region(std::shared_ptr<Texture> texture, const Rect2& rect,
                                             const Rect2& source, Color modulate, bool transpose,
                                             bool clip_uv) {
  if (!texture) return;
  // The counterpart of draw_texture_rect for a part of the texture: source is set, and tile keeps
  // its default.
  TextureRectCommand cmd;
  cmd.texture = std::move(texture);
  cmd.rect = rect;
  cmd.source = source;
  cmd.modulate = modulate;
  cmd.clip_uv = clip_uv;
  cmd.transpose = transpose;
  record(std::move(cmd));
}

namespace {
// Gives the x offset of text inside a box. In a width of 100, text 60 wide starts at 20 when
// centred and at 40 when right-aligned. Text wider than the box gets a negative offset, so 140
// centred starts at -20 and overhangs both sides equally. Left and Fill both start at 0.
float aligned_x(HorizontalAlignment alignment, float width, float text_width) {
  if (width <= 0) return 0;
  switch (alignment) {
    case HorizontalAlignment::Center:
      return (width - text_width) * 0.5f;
    case HorizontalAlignment::Right:
      return width - text_width;
    default:
      return 0;
  }
}
}  // namespace

void CanvasDrawing::draw_string(std::shared_ptr<Font> font, Vector2 position, std::string_view text,
                                HorizontalAlignment alignment, float width, float size,
                                Color color) {
  // A null font falls back to the default one, and if that is null too, nothing is drawn.
  if (!font) font = default_font();
  if (!font || text.empty()) return;
  // Shaping comes first because it gives the width that alignment needs, and because the font
  // pointer is moved away afterwards.
  ShapedLine line = font->shape(text, size);
  position.x += aligned_x(alignment, width, line.width);
  draw_shaped_line(std::move(font), line, position, size, color, 0);
}

void CanvasDrawing::draw_string_outline(std::shared_ptr<Font> font, Vector2 position,
                                        std::string_view text, HorizontalAlignment alignment,
                                        float width, float size, float outline_size, Color color) {
  if (!font) font = default_font();
  // An outline size of zero is refused here, as draw_shaped_line receives 0 from draw_string for
  // plain text.
  if (!font || text.empty() || outline_size <= 0) return;
  ShapedLine line = font->shape(text, size);
  position.x += aligned_x(alignment, width, line.width);
  draw_shaped_line(std::move(font), line, position, size, color, outline_size);
}

float CanvasDrawing::draw_char(std::shared_ptr<Font> font, Vector2 position,
                               std::string_view character, float size, Color color,
                               float outline_size) {
  if (!font) font = default_font();
  if (!font || character.empty()) return 0;
  ShapedLine line = font->shape(character, size);
  // The advance is the width of all the text passed in, so a view holding several characters
  // returns their total. The outline does not add to it.
  const float advance = line.width;
  draw_shaped_line(std::move(font), line, position, size, color, outline_size);
  return advance;
}

void CanvasDrawing::draw_shaped_line(std::shared_ptr<Font> font, const ShapedLine& line,
                                     Vector2 position, float size, Color color,
                                     float outline_size) {
  if (!font || line.glyphs.empty()) return;
  record(TextCommand{std::move(font), line, position, size, color, outline_size});
}

void CanvasDrawing::draw_style_box(const StyleBox& style, const Rect2& rect) {
  style.draw(*this, rect);
}

void CanvasDrawing::draw_style_box_adjusted(
    const StyleBox& style, const Rect2& rect,
    const std::function<void(RoundedRectCommand&)>& adjust) {
  // The style draws into a scratch recorder, so its commands can be changed before they reach this
  // one. Each body is copied because the recorded list is read-only, and record() then gives it
  // this canvas's current transform.
  CanvasDrawing recorded;
  style.draw(recorded, rect);
  for (const DrawCommand& command : recorded.draw_commands()) {
    DrawCommandBody body = command.body;
    // Commands of other kinds pass through unchanged and in their original order.
    if (auto* rounded = std::get_if<RoundedRectCommand>(&body)) adjust(*rounded);
    record(std::move(body));
  }
}

}  // namespace engine
