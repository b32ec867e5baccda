#pragma once
// The material slot of a drawable item. The shader layer derives from this; the renderer only
// keeps items with different materials in different batches.

namespace engine {

class Material {
 public:
  virtual ~Material() = default;
  // Whether drawing with it reads where the item stands (its local positions): items that
  // differ only in their transforms then cannot share a draw.
  virtual bool reads_item_position() const { return true; }
};

}  // namespace engine
