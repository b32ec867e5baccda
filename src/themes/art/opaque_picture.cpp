/*
 * Decides whether a picture may overwrite the screen instead of blending, and switches its
 * material to match.
 */
#include "themes/art/opaque_picture.hpp"

namespace themes {

bool fully_opaque(const engine::Texture& texture) {
  return !texture.is_placeholder() && texture.is_opaque();
}

const std::shared_ptr<engine::ShaderMaterial>& opaque_picture_material() {
  static const std::shared_ptr<engine::ShaderMaterial> material = [] {
    // The canvas program's own sampling and tint, nothing more.
    auto made = std::make_shared<engine::ShaderMaterial>(
        engine::Shader::from_source("void fragment() {}\n", "themes/opaque_picture"));
    made->set_blend_mode(engine::BlendMode::Opaque);
    return made;
  }();
  return material;
}

void sync_opaque_picture(engine::CanvasItem& picture, bool opaque) {
  float alpha = picture.get_self_modulate().a;
  // Alphas multiply up the parent chain: one parent at 0.5 is enough to bring blending back.
  for (const engine::CanvasItem* at = &picture; at != nullptr && opaque; at = at->get_parent_item()) {
    alpha *= at->get_modulate().a;
  }
  // The nullptr branch makes this a temporary, which the reference keeps alive until the function
  // ends.
  const std::shared_ptr<engine::ShaderMaterial>& wanted =
      opaque && alpha >= 1.0f ? opaque_picture_material() : nullptr;
  if (picture.get_material() != wanted) picture.set_material(wanted);
}

}  // namespace themes
