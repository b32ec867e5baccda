#pragma once
// Box styles drawn at a rectangle: flat (fill, rounded corners, borders, shadow), texture
// nine-patch, and empty. Content margins tell controls where their content goes.

#include <array>
#include <memory>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class CanvasDrawing;

enum Side { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };
enum Corner {
  CORNER_TOP_LEFT = 0,
  CORNER_TOP_RIGHT = 1,
  CORNER_BOTTOM_RIGHT = 2,
  CORNER_BOTTOM_LEFT = 3
};

class StyleBox {
 public:
  virtual ~StyleBox() = default;
  virtual void draw(CanvasDrawing& canvas, const Rect2& rect) const = 0;

  // Negative content margins fall back to the style's own default (border widths, texture
  // margins).
  std::array<float, 4> content_margin{-1, -1, -1, -1};
  void set_content_margin_all(float m) { content_margin = {m, m, m, m}; }
  float get_margin(Side side) const;
  Vector2 get_minimum_size() const;
  // The rect minus the content margins.
  Rect2 content_rect(const Rect2& rect) const;

 protected:
  virtual float default_margin(Side) const { return 0; }
};

class StyleBoxEmpty : public StyleBox {
 public:
  void draw(CanvasDrawing&, const Rect2&) const override {}
};

class StyleBoxFlat : public StyleBox {
 public:
  void draw(CanvasDrawing& canvas, const Rect2& rect) const override;

  Color bg_color{0.6f, 0.6f, 0.6f, 1};
  bool draw_center = true;
  std::array<float, 4> corner_radius{};  // Corner order
  std::array<float, 4> border_width{};   // Side order
  Color border_color{0.8f, 0.8f, 0.8f, 1};
  bool border_blend = false;  // the border fades into the fill towards its inner edge
  Color shadow_color{0, 0, 0, 0.6f};
  float shadow_size = 0;
  Vector2 shadow_offset;
  // What is drawn over the box hides the shadow's solid core (opaque art on a clear box), so
  // at full opacity only its soft edge is drawn.
  bool shadow_core_covered = false;
  // Nothing ever shows the shadow's solid core, at any opacity: only its soft edge is drawn (a
  // box fading away whose own fill and art, over the core, leave it a few levels at most).
  bool shadow_core_hidden = false;
  bool anti_aliasing = true;
  float anti_aliasing_size = 1;          // device pixels
  std::array<float, 4> expand_margin{};  // Side order; grows the drawn box beyond the rect
  int corner_detail = 0;                 // segments per corner, 0 picks by size

  void set_corner_radius_all(float r) { corner_radius = {r, r, r, r}; }
  void set_border_width_all(float w) { border_width = {w, w, w, w}; }

 protected:
  float default_margin(Side side) const override { return border_width[side]; }
};

// Nine-patch: the texture's margins keep their size, edges and centre stretch.
class StyleBoxTexture : public StyleBox {
 public:
  void draw(CanvasDrawing& canvas, const Rect2& rect) const override;

  std::shared_ptr<Texture> texture;
  Rect2 region;                           // texels; empty: the whole texture
  std::array<float, 4> texture_margin{};  // Side order, texels
  std::array<float, 4> expand_margin{};
  Color modulate{1, 1, 1, 1};
  bool draw_center = true;

 protected:
  float default_margin(Side side) const override { return texture_margin[side]; }
};

}  // namespace engine
