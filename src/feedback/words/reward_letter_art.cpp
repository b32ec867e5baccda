/*
 * Puts the reward letter shader on a label and feeds it the colours of the moment. One shader
 * instance serves each call, while the material belongs to the label and is built only when the
 * label lacks a fitting one.
 */
#include "feedback/words/reward_letter_art.hpp"

#include "engine/render/shader_material.hpp"

namespace feedback::words {

const std::shared_ptr<engine::Shader>& RewardLetterArt::prepare() {
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(REWARD_LETTER_SHADER);
  return shader;
}

void RewardLetterArt::paint(engine::Label& face, engine::Color top, engine::Color bottom,
                            float sheen) {
  auto material = std::dynamic_pointer_cast<engine::ShaderMaterial>(face.get_material());
  // A material that runs a different shader counts as missing and is replaced, so the parameters
  // below reach this shader.
  if (!material || material->get_shader() != prepare()) {
    material = std::make_shared<engine::ShaderMaterial>(prepare());
    material->set_unshaded(true);
    face.set_material(material);
  }
  material->set_shader_parameter("top_tint", top);
  material->set_shader_parameter("bottom_tint", bottom);
  material->set_shader_parameter("height", 108.0f);
  material->set_shader_parameter("sheen", sheen);
}

}  // namespace feedback::words
