#pragma once
// The material slot of a drawable item. The shader layer derives from this; the renderer only
// keeps items with different materials in different batches.

#include <memory>

namespace engine {

// Items hold materials by shared pointer; a picture of an item keeps a weak one to each
// material it was drawn with, so a material gone since is seen as a change, never read.
class Material : public std::enable_shared_from_this<Material> {
 public:
  virtual ~Material() = default;
  // Whether drawing with it reads where the item stands (its local positions): items that
  // differ only in their transforms then cannot share a draw.
  virtual bool reads_item_position() const { return true; }
};

}  // namespace engine
