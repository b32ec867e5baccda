#pragma once
// The parts of the clay view that other work fills in: the combo paint, which paints into the
// view's surface materials, and the clay score heart, which places its bodies in the view's
// world. Each has a null form that the view uses unless the real one is installed before `setup`.

#include <memory>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/math.hpp"
#include "engine/time/task.hpp"

namespace engine {
class Material3D;
}

namespace themes {

class ClayView;

class ClayComboPaint : public engine::Node {
 public:
  using engine::Node::Node;
  virtual void setup(ClayView& view) = 0;
  // From now on the paint keeps its mask, opacity, palette, area and clock on `material`.
  virtual void bind_material(std::shared_ptr<engine::Material3D> material) = 0;
  // One empty bake, then a reset: the stamp programs are compiled before the first combo.
  virtual engine::Task<> warm_up() = 0;
  virtual void layout() = 0;
  virtual void apply_palette(const std::vector<engine::Color>& palette) = 0;
  virtual void reset() = 0;
  virtual void tick(float delta) = 0;
  // Where the paint may look different from one frame to the next (layout units): its wet and
  // growing blots. None without a real paint.
  virtual std::vector<engine::Rect2> fresh_areas() const { return {}; }
  // The developer preview's demo: a fixed set of stamps at a high combo; returns when it ends.
  // None without a real paint.
  virtual engine::Task<> preview_demo();
};

class ClayScoreHeart {
 public:
  virtual ~ClayScoreHeart() = default;
  virtual void setup(ClayView& view) = 0;
  virtual void sync(bool active) = 0;
};

// The null combo paint of a view made without its parts (tests that drive the bare view; the
// clay game node installs `ComboPaint`): it keeps the bound materials and their order, writes
// no opacity, and warms nothing.
class NullClayComboPaint final : public ClayComboPaint {
 public:
  NullClayComboPaint() : ClayComboPaint("ComboPaint") {}
  void setup(ClayView&) override {}
  void bind_material(std::shared_ptr<engine::Material3D> material) override;
  engine::Task<> warm_up() override;
  void layout() override {}
  void apply_palette(const std::vector<engine::Color>& palette) override;
  void reset() override {}
  void tick(float) override {}
  const std::vector<std::shared_ptr<engine::Material3D>>& bound() const { return bound_; }

 private:
  std::vector<std::shared_ptr<engine::Material3D>> bound_;
};

// The null heart of a view made without its parts (the clay game node installs `ClayHeart`):
// no bodies.
class NullClayScoreHeart final : public ClayScoreHeart {
 public:
  void setup(ClayView&) override {}
  void sync(bool) override {}
};

}  // namespace themes
