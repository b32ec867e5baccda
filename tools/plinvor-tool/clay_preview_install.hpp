#pragma once
// The tool's clay scene: with the clay game node running, the developer menu gets the combo
// paint's preview button, which nothing in the game installs. Installed at the first frame,
// once the game's start-up has made the developer tools.

#include "engine/core/node.hpp"
#include "game/game.hpp"
#include "themes/zudev/clay_game/clay_game_extension.hpp"
#include "themes/zudev/combo_options/combo_options.hpp"

namespace tool {

class ClayPreviewInstall final : public engine::Node {
 public:
  explicit ClayPreviewInstall(game::Game& game) : engine::Node("ClayPreviewInstall"), game_(game) {
    set_process(true);
  }

 protected:
  void _process(double) override {
    set_process(false);
    if (auto* clay = dynamic_cast<themes::ClayGameExtension*>(&game_.components().extension.get()))
      themes::combo_options::install(*clay);
  }

 private:
  game::Game& game_;
};

}  // namespace tool
