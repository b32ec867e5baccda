#include "engine/render/shader_material.hpp"

#include "engine/render/canvas_item.hpp"

namespace engine {

void ShaderMaterial::set_shader_parameter(std::string_view name, ShaderValue value) {
  if (auto it = values_.find(name); it != values_.end()) {
    if (it->second == value) return;  // set again every frame by animations at rest
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(name), std::move(value));
  }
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
