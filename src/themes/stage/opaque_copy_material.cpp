/*
 * Builds one material on the first call and shares it, so a change made through one caller reaches
 * all.
 */
#include "themes/stage/opaque_copy_material.hpp"

namespace themes {

std::shared_ptr<engine::ShaderMaterial> opaque_copy_material() {
  static const std::shared_ptr<engine::ShaderMaterial> material = [] {
    auto m = std::make_shared<engine::ShaderMaterial>();
    m->set_unshaded(true);
    m->set_blend_mode(engine::BlendMode::Opaque);
    return m;
  }();
  return material;
}

}  // namespace themes
