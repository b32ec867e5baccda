#pragma once
// Many copies of one quad in a single draw: each instance has a 2D transform (in this item's
// space), a colour and four custom numbers that shaders read as INSTANCE_CUSTOM.

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/node_kind.hpp"
#include "engine/render/canvas_item.hpp"

namespace engine {

class InstancedQuads : public Node2D {
 public:
  // Floats per instance in the upload layout: x axis x, y axis x, 0, origin x; x axis y,
  // y axis y, 0, origin y; r, g, b, a; custom 0..3.
  static constexpr int kFloatsPerInstance = 16;

  using Node2D::Node2D;

  // The quad, centred on each instance's origin, and its texture (none: flat white).
  void set_quad_size(Vector2 size) { quad_size_ = size; }
  Vector2 get_quad_size() const { return quad_size_; }
  void set_texture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
  const std::shared_ptr<Texture>& get_texture() const { return texture_; }

  // Allocates `count` instances (identity transform, white, custom zero); all are visible.
  void set_instance_count(int count);
  int get_instance_count() const { return count_; }
  // How many of the first instances are drawn; -1 draws all.
  void set_visible_instance_count(int count);
  int get_visible_instance_count() const { return visible_; }
  int drawn_instance_count() const;

  void set_instance_transform(int index, const Transform2D& transform);
  void set_instance_color(int index, Color color);
  void set_instance_custom_data(int index, Color custom);
  // All instances in one piece, kFloatsPerInstance per instance; extra floats are ignored.
  void set_instance_buffer(std::span<const float> data);
  const std::vector<float>& instance_buffer() const { return buffer_; }
  std::uint64_t buffer_version() const { return version_; }

  // Instances are drawn only while this local rect meets the screen (none: always drawn).
  void set_custom_cull_rect(std::optional<Rect2> rect) { cull_rect_ = rect; }
  const std::optional<Rect2>& get_custom_cull_rect() const { return cull_rect_; }

 private:
  float* at(int index);
  Vector2 quad_size_{1, 1};
  std::shared_ptr<Texture> texture_;
  int count_ = 0;
  int visible_ = -1;
  std::vector<float> buffer_;
  std::uint64_t version_ = 1;
  std::optional<Rect2> cull_rect_;
  [[no_unique_address]] NodeKind<InstancedQuads> node_kind_{this};
};

}  // namespace engine
