#pragma once
// The home backdrop's rows above its clarity band. Every pixel there shows the backdrop's full
// detail, so a copy of its material in the program that leaves out the band and the quiet
// colour (a stage backdrop's `above_band`, the shared stage's `unmirrored` 2) draws them: the
// full-screen shader spares most of the page that work. The backdrop draws the rows below.

#include <memory>
#include <optional>

#include "engine/core/math.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"

namespace shell {

// Where the rows that `backdrop` (a copy of a stage material, on a rectangle of `size` placed
// upright on the screen by `to_screen`, on a screen `viewport` pixels tall) shows in full end,
// in the rectangle's coordinates: a pixel above its band's start, as the shaders have it, and
// no further than the rectangle. nullopt when the backdrop has no band-free program, covers a
// board, shows a mirror or stands turned, or no row is left.
std::optional<float> home_band_free_end(const engine::ShaderMaterial& backdrop,
                                        const engine::Transform2D& to_screen, engine::Vector2 size,
                                        float viewport);

class HomeBandFreeRows final : public engine::Control {
 public:
  HomeBandFreeRows();

  // Draws the rows from the top down to `end` (the parent's coordinates, its child at its
  // origin) in `backdrop`'s program and values, the band left out; nothing without an end or
  // a backdrop.
  void sync(const engine::ShaderMaterial* backdrop, std::optional<float> end, float width,
            engine::Color color);
  const std::optional<float>& end() const { return end_; }
  const std::shared_ptr<engine::ShaderMaterial>& band_free_material() const { return material_; }

 protected:
  void _draw() override;

 private:
  std::shared_ptr<engine::ShaderMaterial> material_;
  std::optional<float> end_;
  float width_ = 0.0f;
  engine::Color color_{1, 1, 1, 1};
};

}  // namespace shell
