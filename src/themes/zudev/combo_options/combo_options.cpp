#include "themes/zudev/combo_options/combo_options.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/render/button.hpp"
#include "engine/time/awaiters.hpp"
#include "play/developer_commands.hpp"
#include "play/play_context.hpp"
#include "themes/zudev/clay_game/clay_game_extension.hpp"
#include "themes/zudev/view/clay_view.hpp"

namespace themes::combo_options {
namespace {

constexpr int kSettleFrames = 3;

}  // namespace

void install(ClayGameExtension& game) {
  const play::PlayContext* context = game.play_context();
  if (context == nullptr) return;
  ClayGameExtension* node = &game;
  engine::Button* button = context->components.developer_tools.get().add_panel_button(
      PREVIEW_TITLE, PREVIEW_RECT,
      [node](play::DeveloperCommands& commands) { return show_preview(*node, commands); });
  if (button != nullptr) button->set_name(std::string(PREVIEW_NAME));
}

engine::Task<> show_preview(ClayGameExtension& game, play::DeveloperCommands& commands) {
  const play::PlayContext* context = game.play_context();
  if (context == nullptr) co_return;
  const play::PlayView& view = context->view;
  if (view.shell_mode() != "play") {
    co_await commands.start_test_round();
    // A refused or failed start (the home page again) leaves nothing to preview in.
    if (view.shell_mode() != "play") co_return;
  }
  // Ends the round-start intro and puts every tile at rest.
  commands.prepare_board_edit();
  context->looks.mark_developer_round();
  // With the clay look switched off this is the default look, applied at once.
  context->looks.switch_look(ClayGameExtension::CLAY_THEME, false, false, 0);
  commands.set_combo(PREVIEW_COMBO, 0);
  engine::SceneTree& tree = *context->host.get_tree();
  for (int i = 0; i < kSettleFrames; ++i) co_await engine::next_frame(tree);
  if (game.pc_clay == nullptr || game.pc_clay->combo_paint == nullptr) co_return;
  co_await game.pc_clay->combo_paint->preview_demo();
}

}  // namespace themes::combo_options
