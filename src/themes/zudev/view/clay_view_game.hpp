#pragma once
// What the clay view reads of the game node that owns it: the layout it lies under, the
// variant in use and the loader of the install tree. The clay game node answers it; tests
// answer it with plain values.

#include "engine/core/math.hpp"

namespace engine {
class ResourceLoader;
}

namespace themes {

class ClayViewGame {
 public:
  virtual ~ClayViewGame() = default;
  // The play layout in logical units (664 wide, at least 1230 tall).
  virtual engine::Vector2 logical_size() const = 0;
  // Top-left corner of cell 0 in logical units.
  virtual engine::Vector2 board_position() const = 0;
  // Viewport units per logical unit.
  virtual float layout_scale() const = 0;
  // Horizontal scale of the game viewport's transform to the window.
  virtual float window_scale() const { return 1.0f; }
  // Size of the game's visible viewport rectangle.
  virtual engine::Vector2 visible_size() const = 0;
  // Index of the clay variant in use.
  virtual int session_clay_variant() const { return 0; }
  // The loader that preloaded the clay resources; null: the view reads the install tree itself.
  virtual engine::ResourceLoader* resource_loader() const { return nullptr; }
};

}  // namespace themes
