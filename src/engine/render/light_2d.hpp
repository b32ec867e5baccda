#pragma once
// 2D lighting: point lights that add light to items whose light mask shares a bit with the
// light's item mask, occluder polygons that cast shadows from lights with shadows on, and a
// canvas-wide modulation (may exceed 1) applied to every shaded item of its canvas.

#include <memory>
#include <vector>

#include "engine/core/node_kind.hpp"
#include "engine/render/canvas_item.hpp"

namespace engine {

inline constexpr int kMaxLightsPerItem = 15;
inline constexpr int kMaxShadowLights = 4;

class PointLight2D : public Node2D {
 public:
  using Node2D::Node2D;
  // The light's picture, centred on the light and scaled by `texture_scale` (none: a soft
  // round falloff of 128 units across).
  void set_texture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    note_canvas_change();
  }
  const std::shared_ptr<Texture>& get_texture() const { return texture_; }
  void set_texture_scale(float scale) {
    texture_scale_ = scale;
    note_canvas_change();
  }
  float get_texture_scale() const { return texture_scale_; }
  void set_color(Color color) {
    color_ = color;
    note_canvas_change();
  }
  Color get_color() const { return color_; }
  void set_energy(float energy) {
    energy_ = energy;
    note_canvas_change();
  }
  float get_energy() const { return energy_; }
  // Height above the canvas; shaders read it (no normal maps here).
  void set_height(float height) {
    height_ = height;
    note_canvas_change();
  }
  float get_height() const { return height_; }
  void set_enabled(bool enabled) {
    enabled_ = enabled;
    note_canvas_change();
  }
  bool is_enabled() const { return enabled_; }
  void set_item_cull_mask(std::uint32_t mask) {
    item_mask_ = mask;
    note_canvas_change();
  }
  std::uint32_t get_item_cull_mask() const { return item_mask_; }

  void set_shadow_enabled(bool enabled) {
    shadow_ = enabled;
    note_canvas_change();
  }
  bool is_shadow_enabled() const { return shadow_; }
  // Alpha is the share of the light a full shadow takes away.
  void set_shadow_color(Color color) {
    shadow_color_ = color;
    note_canvas_change();
  }
  Color get_shadow_color() const { return shadow_color_; }
  // Width of the soft shadow edge in pixels, sampled with a 5-tap filter.
  void set_shadow_smooth(float smooth) {
    shadow_smooth_ = smooth;
    note_canvas_change();
  }
  float get_shadow_smooth() const { return shadow_smooth_; }
  // Five taps across the smoothing width, or one hard tap.
  void set_shadow_filter_pcf5(bool pcf5) {
    shadow_pcf5_ = pcf5;
    note_canvas_change();
  }
  bool is_shadow_filter_pcf5() const { return shadow_pcf5_; }
  // Occluders cast this light's shadow when their mask shares a bit with this one.
  void set_shadow_item_cull_mask(std::uint32_t mask) {
    shadow_mask_ = mask;
    note_canvas_change();
  }
  std::uint32_t get_shadow_item_cull_mask() const { return shadow_mask_; }

 private:
  std::shared_ptr<Texture> texture_;
  float texture_scale_ = 1;
  Color color_{1, 1, 1, 1};
  float energy_ = 1;
  float height_ = 0;
  bool enabled_ = true;
  std::uint32_t item_mask_ = 1;
  bool shadow_ = false;
  Color shadow_color_{0, 0, 0, 1};
  float shadow_smooth_ = 0;
  bool shadow_pcf5_ = true;
  std::uint32_t shadow_mask_ = 1;
  [[no_unique_address]] NodeKind<PointLight2D> node_kind_{this};
};

// A closed polygon (local space) that blocks light.
class LightOccluder2D : public Node2D {
 public:
  using Node2D::Node2D;
  void set_polygon(std::vector<Vector2> points) {
    polygon_ = std::move(points);
    note_canvas_change();
  }
  const std::vector<Vector2>& get_polygon() const { return polygon_; }
  void set_occluder_light_mask(std::uint32_t mask) {
    mask_ = mask;
    note_canvas_change();
  }
  std::uint32_t get_occluder_light_mask() const { return mask_; }

 private:
  std::vector<Vector2> polygon_;
  std::uint32_t mask_ = 1;
  [[no_unique_address]] NodeKind<LightOccluder2D> node_kind_{this};
};

// Setters of lights and occluders count as canvas changes (CanvasItem::canvas_revision).

// Multiplies every shaded item of its canvas by `color`, unclamped.
class CanvasModulate : public Node {
 public:
  using Node::Node;
  void set_color(Color color) {
    color_ = color;
    CanvasItem::note_canvas_change();
  }
  Color get_color() const { return color_; }
  void set_visible(bool visible) {
    visible_ = visible;
    CanvasItem::note_canvas_change();
  }
  bool is_visible() const { return visible_; }

 private:
  Color color_{1, 1, 1, 1};
  bool visible_ = true;
  [[no_unique_address]] NodeKind<CanvasModulate> node_kind_{this};
};

}  // namespace engine
