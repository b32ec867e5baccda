/*
 * Each function loads its shader on the first call and gives every later caller the same shared
 * pointer, held in a function-local static that C++ initialises only once.
 */
#include "feedback/line_clears/lettering/lettering_shaders.hpp"

namespace line_clears {

std::shared_ptr<engine::Shader> lettering_shader() {
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(LETTERING_SHADER);
  return shader;
}

std::shared_ptr<engine::Shader> single_clear_shader() {
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(SINGLE_SHADER);
  return shader;
}

std::shared_ptr<engine::Shader> faceted_lettering_shader() {
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(FACETED_SHADER);
  return shader;
}

}  // namespace line_clears
