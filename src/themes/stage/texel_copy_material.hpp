#pragma once
// The material of a picture the renderer copies texel for pixel instead of drawing: the plain
// program, which every frame already uses (a program of its own would be compiled when the
// picture first shows), unlit and without blending, as the opaque backdrops it stands for are.
// Drawn untinted from a canvas's picture with nearest filtering, on whole pixels.

#include <memory>

#include "engine/render/shader_material.hpp"

namespace themes {

inline std::shared_ptr<engine::ShaderMaterial> texel_copy_material() {
  static const std::shared_ptr<engine::ShaderMaterial> material = [] {
    auto m = std::make_shared<engine::ShaderMaterial>();
    m->set_unshaded(true);
    m->set_blend_mode(engine::BlendMode::Opaque);
    return m;
  }();
  return material;
}

}  // namespace themes
