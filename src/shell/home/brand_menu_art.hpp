#pragma once
// The menu art the home page and its buttons share: the sculpted key-cap surface drawn behind
// home buttons, the recolouring of the home wordmark, and the pencil and clay looks' own menu
// surfaces and clay images. Shaders are made on first use and shared for the whole run.

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"
#include "game/style/ui_tokens.hpp"
#include "shell/home/menu_art_model.hpp"
#include "themes/shared/board_look.hpp"

namespace engine {
class Control;
}

namespace shell {

struct BrandMenuArt {
  static constexpr std::string_view SURFACE_SHADER = "shell/menu_surface";
  static constexpr std::string_view WORDMARK_SHADER = "shell/wordmark";
  static constexpr std::string_view PAPER_SURFACE = "themes/bleistift/menu_surface";
  static constexpr std::string_view CLAY_SURFACE = "themes/zudev/menu_surface";

  // Compiles the surface and wordmark shaders once; later calls do nothing.
  static void prepare();
  static const std::shared_ptr<engine::Shader>& surface_shader();
  static const std::shared_ptr<engine::Shader>& wordmark_shader();
  static std::shared_ptr<engine::Shader> paper_surface();
  // A clay menu image ("logo", "home-ground", "home-heart", the button and card images),
  // loaded on first use and cached by name.
  static std::shared_ptr<engine::Texture> clay_texture(std::string_view asset);
};

// The wordmark shader's values for a look (`_install_wordmark_theme`).
WordmarkParams wordmark_theme(const themes::BoardLook& look, int look_id,
                              const game::UiTokens& tokens);
// Gives the wordmark picture a new material with the wordmark shader and those values.
void install_wordmark_theme(engine::Control& title, const themes::BoardLook& look, int look_id,
                            const game::UiTokens& tokens);

}  // namespace shell
