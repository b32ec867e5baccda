#pragma once
// A textured item: the whole texture or a region of it (sampling kept inside the region), an
// offset, optionally centred, with its own material through the item's material slot.

#include "engine/render/canvas_item.hpp"

namespace engine {

class Sprite : public Node2D {
 public:
  void set_texture(std::shared_ptr<Texture> texture);
  const std::shared_ptr<Texture>& get_texture() const { return texture_; }
  void set_centered(bool centered);
  bool is_centered() const { return centered_; }
  void set_offset(Vector2 offset);
  Vector2 get_offset() const { return offset_; }
  // An empty region shows the whole texture.
  void set_region_rect(const Rect2& region);
  const Rect2& get_region_rect() const { return region_; }
  void set_flip_h(bool flip);
  void set_flip_v(bool flip);
  // The drawn rectangle in local space.
  Rect2 get_rect() const;

 protected:
  void _draw() override;

 private:
  std::shared_ptr<Texture> texture_;
  bool centered_ = true;
  Vector2 offset_;
  Rect2 region_;
  bool flip_h_ = false, flip_v_ = false;
};

}  // namespace engine
