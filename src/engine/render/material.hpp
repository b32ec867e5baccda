#pragma once
// The material slot of a drawable item. The shader layer derives from this; the renderer only
// keeps items with different materials in different batches.

namespace engine {

class Material {
 public:
  virtual ~Material() = default;
};

}  // namespace engine
