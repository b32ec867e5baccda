#pragma once
// The face shader of the raised reward lettering, made once and shared by every popup face.

#include <memory>

#include "engine/render/label.hpp"
#include "engine/render/shader.hpp"

namespace feedback::words {

inline constexpr const char* REWARD_LETTER_SHADER = "feedback/words/reward_letter_face";

class RewardLetterArt {
 public:
  // The shader, loaded on first use.
  static const std::shared_ptr<engine::Shader>& prepare();
  // The front face keeps its material when it already has one; its tints and sheen follow the
  // look's reward colours.
  static void paint(engine::Label& face, engine::Color top, engine::Color bottom, float sheen);
};

}  // namespace feedback::words
