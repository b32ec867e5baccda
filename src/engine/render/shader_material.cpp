/*
 * Keeps a material's uniform values and answers questions about how it draws. Storing a changed
 * value takes a new version and notes a canvas change, while an equal value does neither.
 * draws_still combines the shader's flags, the blend mode and the bound textures into one answer.
 */
#include "engine/render/shader_material.hpp"

#include <atomic>

#include "engine/render/canvas_item.hpp"

namespace engine {

void ShaderMaterial::set_shader_parameter(std::string_view name, ShaderValue value) {
  if (auto it = values_.find(name); it != values_.end()) {
    // The kind of value counts too: int 1 after float 1.0 is a change. Textures compare by pointer
    // and sampling, not by their pixels.
    if (it->second == value) return;  // set again every frame by animations at rest
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(name), std::move(value));
  }
  version_.bump();
  CanvasItem::note_canvas_change();
}

bool ShaderMaterial::set_shader_parameter_if_present(std::string_view name, ShaderValue value) {
  if (!has_uniform(name)) return false;
  set_shader_parameter(name, std::move(value));
  return true;
}

const ShaderValue* ShaderMaterial::get_shader_parameter(std::string_view name) const {
  const auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

std::uint64_t ShaderMaterial::Version::next() {
  // One counter serves all materials, so a version taken by one is not given to another.
  static std::atomic<std::uint64_t> serial{0};
  return ++serial;
}

bool ShaderMaterial::draws_still() const {
  if (!shader_ || !shader_->is_valid() || blend_ == BlendMode::Add) return false;
  if (shader_->reads_time() || shader_->reads_screen_texture() || shader_->reads_screen_place())
    return false;
  if (shader_->reads_canvas_place() && !still_in_place_) return false;
  // A texture drawn into as the game runs (a canvas of its own) changes under the same
  // version, unless its drawings move it.
  for (const auto& [name, value] : values_)
    if (const auto* t = std::get_if<ShaderTexture>(&value))
      if (t->texture && t->texture->is_render_target() && !t->texture->versioned_by_drawing())
        return false;
  return true;
}

// A value of another kind, such as a Vector2, falls through to the shader's default. Of a default
// with several components the first is taken: {0.72, 0.85} gives 0.72.
float ShaderMaterial::number(std::string_view name) const {
  if (const ShaderValue* v = get_shader_parameter(name)) {
    if (const auto* f = std::get_if<float>(v)) return *f;
    if (const auto* i = std::get_if<int>(v)) return float(*i);
    if (const auto* b = std::get_if<bool>(v)) return *b ? 1.0f : 0.0f;
  }
  if (!shader_) return 0.0f;
  const auto it = shader_->uniforms().find(name);
  return it != shader_->uniforms().end() && !it->second.default_value.empty()
             ? it->second.default_value.front()
             : 0.0f;
}

}  // namespace engine
