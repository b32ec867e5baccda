/*
 * Supplies the shaders and textures of the menu art and colours the title wordmark to suit the
 * current look. Installing the wordmark theme first works out the colours from the look and its
 * tokens, then puts them into a new material around the shared wordmark shader. The surface and
 * wordmark shaders and the clay textures are kept in static storage after their first load.
 */
#include "shell/home/brand_menu_art.hpp"

#include <map>

#include "engine/render/control.hpp"
#include "engine/render/shader_material.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace shell {
namespace {

constexpr int kChromeLook = themes::ChromeTheme::ID;

struct Shaders {
  std::shared_ptr<engine::Shader> surface;
  std::shared_ptr<engine::Shader> wordmark;
};

Shaders& shaders() {
  static Shaders made;
  return made;
}

}  // namespace

void BrandMenuArt::prepare() {
  Shaders& made = shaders();
  // Both must be present to skip loading; if either is still null, the next call loads both again.
  if (made.surface && made.wordmark) return;
  made.surface = engine::Shader::load(SURFACE_SHADER);
  made.wordmark = engine::Shader::load(WORDMARK_SHADER);
}

const std::shared_ptr<engine::Shader>& BrandMenuArt::surface_shader() {
  prepare();
  return shaders().surface;
}

const std::shared_ptr<engine::Shader>& BrandMenuArt::wordmark_shader() {
  prepare();
  return shaders().wordmark;
}

std::shared_ptr<engine::Shader> BrandMenuArt::paper_surface() {
  return engine::Shader::load(PAPER_SURFACE);
}

// Keeps one texture per asset name, and whatever the first load returned is handed out from then
// on. The transparent comparator lets the lookup use the view without building a string.
std::shared_ptr<engine::Texture> BrandMenuArt::clay_texture(std::string_view asset) {
  static std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> clay_art;
  if (auto it = clay_art.find(asset); it != clay_art.end()) return it->second;
  auto texture = engine::load_texture("themes/zudev/menu/" + std::string(asset) + ".png");
  return clay_art.emplace(std::string(asset), std::move(texture)).first->second;
}

WordmarkParams wordmark_theme(const themes::BoardLook& look, int look_id,
                              const game::UiTokens& tokens) {
  WordmarkParams params;
  params.adaptation = look.butter ? 0.0f : 1.0f;
  // Tested before the light flag, so this look keeps its fixed colours whatever the tokens say.
  if (look_id == kChromeLook) {
    params.face_tint = engine::Color::hex_rgb(0xEEF3F8);
    params.outline_tint = engine::Color::hex_rgb(0x17232E);
  } else if (tokens.light) {
    // Ink changes roles: on light tokens it draws the outline around a pale face, otherwise it
    // fills the face over a darkened background colour.
    params.face_tint = tokens.card.lightened(0.35f);
    params.outline_tint = tokens.ink.darkened(0.10f);
  } else {
    params.face_tint = tokens.ink;
    params.outline_tint = tokens.bg.darkened(0.30f);
  }
  params.dot_tint = tokens.accent;
  return params;
}

void install_wordmark_theme(engine::Control& title, const themes::BoardLook& look, int look_id,
                            const game::UiTokens& tokens) {
  const WordmarkParams params = wordmark_theme(look, look_id, tokens);
  // Each title gets its own material, so setting its colours leaves other users of the shared
  // shader unchanged.
  auto material = std::make_shared<engine::ShaderMaterial>(BrandMenuArt::wordmark_shader());
  material->set_shader_parameter("adaptation", params.adaptation);
  material->set_shader_parameter("face_tint", params.face_tint);
  material->set_shader_parameter("outline_tint", params.outline_tint);
  material->set_shader_parameter("dot_tint", params.dot_tint);
  title.set_material(std::move(material));
}

}  // namespace shell
