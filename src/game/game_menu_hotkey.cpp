/*
 * Turns an Escape press into the same _navigate_back call that Game::_notification makes for the
 * platform's back request.
 */
#include "game/game_menu_hotkey.hpp"

#include "engine/core/input_event.hpp"
#include "game/game.hpp"

namespace game {

GameMenuHotkey::GameMenuHotkey(Game& game) : engine::Node("GameMenuHotkey"), game_(game) {
  set_process_mode(engine::ProcessMode::Always);
}

void GameMenuHotkey::_input(engine::InputEvent& event) {
  const auto* key = event.as<engine::InputEventKey>();
  // Other events leave here unhandled, so later receivers can still get them.
  if (key == nullptr || !key->is_key_press(engine::Key::Escape)) return;
  event.set_handled();
  game_._navigate_back();
}

}  // namespace game
