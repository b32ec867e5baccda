#pragma once
// Drawable items of the 2D scene: CanvasItem (visibility, the two modulations, drawing layers,
// texture filtering, material, light mask, clipping of children, recorded drawing), Node2D
// (position, rotation, scale) and CanvasLayer (a separately ordered canvas).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/math.hpp"
#include "engine/core/node.hpp"
#include "engine/core/node_kind.hpp"
#include "engine/render/canvas_drawing.hpp"
#include "engine/render/material.hpp"

namespace engine {

class CanvasLayer;
struct PictureCache;

inline constexpr int kCanvasItemZMin = -4096;
inline constexpr int kCanvasItemZMax = 4096;

enum class ClipChildren { Off, Rect, RoundedRect };

class CanvasItem : public Node, public CanvasDrawing {
 public:
  using Node::Node;
  ~CanvasItem() override;

  // --- visibility ---------------------------------------------------------------------------
  void set_visible(bool visible);
  bool is_visible() const { return visible_; }
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  bool is_visible_in_tree() const override;

  // --- colour -------------------------------------------------------------------------------
  // `modulate` reaches the children; `self_modulate` tints this item's own drawing only.
  void set_modulate(Color color);
  Color get_modulate() const { return modulate_; }
  void set_self_modulate(Color color);
  Color get_self_modulate() const { return self_modulate_; }
  // Product of the modulations of this item and its drawable ancestors (not self_modulate).
  Color get_global_modulate() const;

  // --- drawing order ------------------------------------------------------------------------
  void set_z_index(int z);
  int get_z_index() const { return z_index_; }
  void set_z_as_relative(bool relative);
  bool is_z_relative() const { return z_relative_; }
  // The layer the item is drawn in, after adding relative parents, clamped to the z range.
  int get_effective_z_index() const;
  void set_draw_behind_parent(bool behind);
  bool is_draw_behind_parent() const { return behind_parent_; }

  // --- sampling and material ----------------------------------------------------------------
  void set_texture_filter(TextureFilter filter);
  TextureFilter get_texture_filter() const { return texture_filter_; }
  TextureFilter get_effective_texture_filter() const;  // Inherit resolved, Linear at the top
  void set_texture_repeat(TextureRepeat repeat);
  TextureRepeat get_texture_repeat() const { return texture_repeat_; }
  TextureRepeat get_effective_texture_repeat() const;
  void set_material(std::shared_ptr<Material> material);
  const std::shared_ptr<Material>& get_material() const { return material_; }
  void set_use_parent_material(bool use) { use_parent_material_ = use; }
  bool get_use_parent_material() const { return use_parent_material_; }
  // The material drawing uses: own, or the parent's with use_parent_material.
  Material* get_effective_material() const;
  void set_light_mask(std::uint32_t mask) { light_mask_ = mask; }
  std::uint32_t get_light_mask() const { return light_mask_; }
  void set_visibility_layer(std::uint32_t layers) { visibility_layer_ = layers; }
  std::uint32_t get_visibility_layer() const { return visibility_layer_; }

  // --- clipping of children -----------------------------------------------------------------
  // Children (and this item's own drawing) are clipped to `clip_rect()`, rounded by the radii.
  void set_clip_children(ClipChildren mode);
  ClipChildren get_clip_children() const { return clip_children_; }
  void set_clip_corner_radii(const std::array<float, 4>& radii);
  const std::array<float, 4>& get_clip_corner_radii() const { return clip_radii_; }
  // The rect clipped to; Node2D items set it, controls use their own rect.
  virtual Rect2 get_clip_rect() const { return clip_rect_; }
  void set_clip_rect(const Rect2& rect);

  // --- transforms ---------------------------------------------------------------------------
  virtual Transform2D get_transform() const { return {}; }
  // Up to the canvas (the nearest canvas layer, or the root canvas).
  Transform2D get_global_transform() const;
  // The canvas layer's transform (identity on the root canvas).
  Transform2D get_canvas_transform() const;
  // Local to screen pixels (canvas layer and the renderer's screen transform included).
  Transform2D get_global_transform_with_canvas() const;
  Vector2 to_global(Vector2 local) const { return get_global_transform().xform(local); }
  Vector2 to_local(Vector2 global) const { return get_global_transform().xform_inv(global); }
  // A screen pixel position into this item's local space.
  Vector2 make_screen_position_local(Vector2 screen) const;
  CanvasLayer* get_canvas_layer() const;
  // The nearest drawable ancestor, or nullptr at the top of a canvas.
  CanvasItem* get_parent_item() const;

  // --- redraw -------------------------------------------------------------------------------
  void queue_redraw();
  bool is_redraw_queued() const { return redraw_queued_; }
  // Clears the recorded commands and records them again: _draw(), the `draw` signal, then the
  // delegate. The renderer calls this for items that asked for a redraw.
  void update_draw_commands();
  // Another object drawing onto this item (called with this item during its redraw).
  void set_draw_delegate(std::function<void(CanvasItem&)> delegate);
  Signal<> draw;
  Signal<> item_rect_changed;

  // --- cached picture -----------------------------------------------------------------------
  // Draws this item and everything under it into a picture of its own, made again only once
  // it has rested after a change; other frames draw that picture alone. For parts of the
  // screen that rest for many frames (a board between moves, a page's static layers). As in
  // a canvas group, the children keep their drawing order among themselves and the picture
  // takes the item's place among its siblings. Nested cached items draw as plain ones.
  void set_cached(bool cached);
  bool is_cached() const { return picture_ != nullptr; }
  // Its state for the collector and the renderer; null when not cached.
  const std::shared_ptr<PictureCache>& picture_cache() const { return picture_; }

  // Moves whenever anything drawable may have changed (a redraw asked for, a move, children
  // added, removed or reordered): the app draws a frame only when it moved.
  static std::uint64_t canvas_revision();
  // For changes the items cannot see themselves (a canvas layer moved, a texture edited).
  static void note_canvas_change();
  // Moves with those changes alone, not with the items' own: what a frame's triangles and
  // states cannot tell (a texture's pixels, a shader's values, lights, instances).
  static std::uint64_t content_revision();

  // Mapping of canvas pixels to screen pixels used by every item (the window's stretch).
  static void set_screen_transform(const Transform2D& transform);
  static const Transform2D& screen_transform();

 protected:
  virtual void _draw() {}
  void _enter_tree() override { queue_redraw(); }
  void _exit_tree() override;
  void _child_order_changed() override;
  // Items that move call this so dependants can refresh.
  void notify_transform_changed();

 private:
  bool visible_ = true;
  Color modulate_{1, 1, 1, 1};
  Color self_modulate_{1, 1, 1, 1};
  int z_index_ = 0;
  bool z_relative_ = true;
  bool behind_parent_ = false;
  TextureFilter texture_filter_ = TextureFilter::Inherit;
  TextureRepeat texture_repeat_ = TextureRepeat::Inherit;
  std::shared_ptr<Material> material_;
  bool use_parent_material_ = false;
  std::uint32_t light_mask_ = 1;
  std::uint32_t visibility_layer_ = 1;
  ClipChildren clip_children_ = ClipChildren::Off;
  std::array<float, 4> clip_radii_{};
  Rect2 clip_rect_;
  bool redraw_queued_ = true;
  std::function<void(CanvasItem&)> draw_delegate_;
  std::shared_ptr<PictureCache> picture_;

  // Marks the pictures of this item and of every cached ancestor as out of date.
  void note_change_from(Node* start);
  [[no_unique_address]] NodeKind<CanvasItem> node_kind_{this};
};

class Node2D : public CanvasItem {
 public:
  using CanvasItem::CanvasItem;

  void set_position(Vector2 position);
  Vector2 get_position() const { return position_; }
  void set_rotation(float radians);
  float get_rotation() const { return rotation_; }
  void set_scale(Vector2 scale);
  Vector2 get_scale() const { return scale_; }
  void set_skew(float radians);
  float get_skew() const { return skew_; }
  void translate(Vector2 offset) { set_position(position_ + offset); }
  void rotate(float radians) { set_rotation(rotation_ + radians); }

  void set_global_position(Vector2 position);
  Vector2 get_global_position() const { return get_global_transform().origin; }
  void set_transform(const Transform2D& transform);
  Transform2D get_transform() const override;

 private:
  Vector2 position_;
  float rotation_ = 0;
  Vector2 scale_{1, 1};
  float skew_ = 0;
};

// A canvas of its own, drawn in order of `layer` (the root canvas is layer 0); items below it
// use its transform instead of their ancestors' above it.
class CanvasLayer : public Node {
 public:
  using Node::Node;

  void set_layer(int layer) {
    layer_ = layer;
    CanvasItem::note_canvas_change();
  }
  int get_layer() const { return layer_; }
  void set_visible(bool visible);
  bool is_visible() const { return visible_; }
  bool is_visible_in_tree() const override;
  void set_offset(Vector2 offset) {
    offset_ = offset;
    CanvasItem::note_canvas_change();
  }
  Vector2 get_offset() const { return offset_; }
  void set_rotation(float radians) {
    rotation_ = radians;
    CanvasItem::note_canvas_change();
  }
  void set_scale(Vector2 scale) {
    scale_ = scale;
    CanvasItem::note_canvas_change();
  }
  Transform2D get_transform() const {
    return Transform2D::from_components(rotation_, scale_, offset_);
  }
  // Canvas layers keep processing while the tree is paused by setting this.
  void set_keep_running_while_paused(bool keep) {
    set_process_mode(keep ? ProcessMode::Always : ProcessMode::Inherit);
  }

 private:
  int layer_ = 1;
  bool visible_ = true;
  Vector2 offset_;
  float rotation_ = 0;
  Vector2 scale_{1, 1};
  [[no_unique_address]] NodeKind<CanvasLayer> node_kind_{this};
};

}  // namespace engine
