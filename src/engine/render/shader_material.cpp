#include "engine/render/shader_material.hpp"

namespace engine {

void ShaderMaterial::set_shader_parameter(std::string_view name, ShaderValue value) {
  if (auto it = values_.find(name); it != values_.end()) {
    it->second = std::move(value);
    return;
  }
  values_.emplace(std::string(name), std::move(value));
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

}  // namespace engine
