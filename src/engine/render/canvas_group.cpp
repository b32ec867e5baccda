/*
 * Walks a subtree depth first and answers false at the first visible item whose effective material
 * may do more than blend over what lies below.
 */
#include "engine/render/canvas_group.hpp"

#include "engine/render/shader.hpp"
#include "engine/render/shader_material.hpp"

namespace engine {

bool only_blends_over(const Node& subtree) {
  if (const auto* item = node_cast<CanvasItem>(&subtree)) {
    // Hidden items show nothing, and neither does anything under them.
    if (!item->is_visible()) return true;
    if (const Material* material = item->get_effective_material()) {
      // Whatever cannot be confirmed counts against the subtree: another kind of material, or a
      // shader material without a shader.
      const auto* shaded = dynamic_cast<const ShaderMaterial*>(material);
      if (shaded == nullptr || shaded->get_blend_mode() != BlendMode::Mix) return false;
      const Shader* shader = shaded->get_shader().get();
      if (shader == nullptr || shader->reads_screen_texture()) return false;
    }
  }
  for (int i = 0; i < subtree.get_child_count(); ++i) {
    if (!only_blends_over(*subtree.get_child(i))) return false;
  }
  return true;
}

}  // namespace engine
