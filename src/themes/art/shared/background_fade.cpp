/*
 * Every caller gets the same shared object, so a parameter set through one holder shows in every
 * layer wearing it; the function-local static runs its builder once, on the first call.
 */
#include "themes/art/shared/background_fade.hpp"

namespace themes {

namespace {
constexpr const char* kFadeCode = R"(#include "themes/shared/background_clarity"

void fragment() {
  COLOR.a *= background_presence(SCREEN_UV);
}
)";
}  // namespace

std::shared_ptr<engine::ShaderMaterial> background_fade_material() {
  static const std::shared_ptr<engine::ShaderMaterial> material = [] {
    auto m = std::make_shared<engine::ShaderMaterial>(
        engine::Shader::from_source(kFadeCode, "background_fade"));
    m->set_unshaded(true);
    return m;
  }();
  return material;
}

}  // namespace themes
