#pragma once
// The immediate-drawing API of an item: each call records a command in local space, under the
// current draw transform. Items clear and re-record when they redraw.

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/draw_commands.hpp"

namespace engine {

class StyleBox;

enum class HorizontalAlignment { Left, Center, Right, Fill };
enum class VerticalAlignment { Top, Center, Bottom, Fill };

class CanvasDrawing {
 public:
  virtual ~CanvasDrawing() = default;

  // --- draw transform ---------------------------------------------------------------------
  void draw_set_transform(Vector2 position, float rotation = 0, Vector2 scale = {1, 1});
  void draw_set_transform_matrix(const Transform2D& transform);
  void draw_push_transform(const Transform2D& transform);  // composes with the current one
  void draw_pop_transform();
  const Transform2D& draw_transform() const { return transform_; }

  // --- shapes -----------------------------------------------------------------------------
  // Negative width: a one-pixel hairline at any scale.
  void draw_rect(const Rect2& rect, Color color, bool filled = true, float width = -1,
                 bool antialiased = false);
  void draw_rounded_rect(const Rect2& rect, const std::array<float, 4>& radii, Color color,
                         bool antialiased = true);
  // Full control: rings, soft borders and feathered (shadow) edges.
  void draw_rounded_rect(const RoundedRectCommand& command) { record(command); }
  void draw_line(Vector2 from, Vector2 to, Color color, float width = -1, bool antialiased = false);
  void draw_dashed_line(Vector2 from, Vector2 to, Color color, float width = -1, float dash = 2,
                        bool aligned = true, bool antialiased = false);
  void draw_polyline(std::span<const Vector2> points, Color color, float width = -1,
                     bool antialiased = false);
  void draw_polyline_colors(std::span<const Vector2> points, std::span<const Color> colors,
                            float width = -1, bool antialiased = false);
  void draw_closed_polyline(std::span<const Vector2> points, Color color, float width = -1,
                            bool antialiased = false);
  // Per-vertex colours (or one colour), optional normalised UVs and texture.
  void draw_polygon(std::span<const Vector2> points, std::span<const Color> colors,
                    std::span<const Vector2> uvs = {}, std::shared_ptr<Texture> texture = nullptr);
  void draw_colored_polygon(std::span<const Vector2> points, Color color,
                            std::span<const Vector2> uvs = {},
                            std::shared_ptr<Texture> texture = nullptr);
  // Without the soft edge strip: polygons that share an edge meet without a seam, and the shape
  // costs only its own triangles.
  void draw_hard_edged_polygon(std::span<const Vector2> points, Color color);
  void draw_circle(Vector2 center, float radius, Color color, bool filled = true, float width = -1,
                   bool antialiased = false);
  // From start to end angle (radians) with `point_count` points, stroked.
  void draw_arc(Vector2 center, float radius, float start_angle, float end_angle, int point_count,
                Color color, float width = -1, bool antialiased = false);
  void draw_soft_spot(Vector2 center, float radius, Color color);
  void draw_mesh(std::span<const Vector2> points, std::span<const Vector2> uvs,
                 std::span<const Color> colors, std::span<const int> indices,
                 std::shared_ptr<Texture> texture = nullptr);

  // --- textures ---------------------------------------------------------------------------
  void draw_texture(std::shared_ptr<Texture> texture, Vector2 position,
                    Color modulate = {1, 1, 1, 1});
  void draw_texture_rect(std::shared_ptr<Texture> texture, const Rect2& rect, bool tile = false,
                         Color modulate = {1, 1, 1, 1}, bool transpose = false);
  void draw_texture_rect_region(std::shared_ptr<Texture> texture, const Rect2& rect,
                                const Rect2& source, Color modulate = {1, 1, 1, 1},
                                bool transpose = false, bool clip_uv = true);

  // --- text -------------------------------------------------------------------------------
  // `position` is the left end of the baseline. With width > 0 the text is aligned in it.
  void draw_string(std::shared_ptr<Font> font, Vector2 position, std::string_view text,
                   HorizontalAlignment alignment = HorizontalAlignment::Left, float width = -1,
                   float size = 16, Color color = {1, 1, 1, 1});
  void draw_string_outline(std::shared_ptr<Font> font, Vector2 position, std::string_view text,
                           HorizontalAlignment alignment = HorizontalAlignment::Left,
                           float width = -1, float size = 16, float outline_size = 1,
                           Color color = {1, 1, 1, 1});
  // One character; returns its advance.
  float draw_char(std::shared_ptr<Font> font, Vector2 position, std::string_view character,
                  float size = 16, Color color = {1, 1, 1, 1}, float outline_size = 0);
  // Already shaped text, e.g. laid out by a label.
  void draw_shaped_line(std::shared_ptr<Font> font, const ShapedLine& line, Vector2 position,
                        float size, Color color, float outline_size = 0);

  void draw_style_box(const StyleBox& style, const Rect2& rect);
  // As draw_style_box, each of the style's rounded rectangles first handed to `adjust` (to tell
  // a shape what covers it).
  void draw_style_box_adjusted(const StyleBox& style, const Rect2& rect,
                               const std::function<void(RoundedRectCommand&)>& adjust);

  // --- recorded commands ------------------------------------------------------------------
  const std::vector<DrawCommand>& draw_commands() const { return commands_; }
  void clear_draw_commands();

 protected:
  void record(DrawCommandBody body);

 private:
  std::vector<DrawCommand> commands_;
  Transform2D transform_;
  std::vector<Transform2D> transform_stack_;
};

}  // namespace engine
