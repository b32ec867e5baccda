// The component list: at its start-up step each seam gets the game's own component unless one
// was installed first (a test's). The round uploader and, in a developer build, the playtest recorder
// are made by the start-up itself; a seam nobody fills keeps its null form. The look layers make
// the stage and the heads-up display's look styling; the front end makes the page frame and the
// haptics; the drop feedback makes its own component; the sound routing is made with the mixer;
// the line-clear dispatcher is a child over the heads-up display; the rewards component hangs
// the celebration, the board-clear pattern, radiance, rain and finale from the game node.

#include <cstdint>
#include <memory>
#include <optional>

#include "dev/export/diagnostic_export_dialogs.hpp"
#include "dev/tools/developer_tools_layer.hpp"
#include "engine/os/os_info.hpp"
#include "engine/os/rng.hpp"
#include "feedback/drop/drop_feedback_component.hpp"
#include "feedback/energy/combo_energy_component.hpp"
#include "feedback/line_clears/line_clear_themes.hpp"
#include "feedback/line_clears/major_clear_feedback.hpp"
#include "feedback/rewards/reward_spectacle.hpp"
#include "feedback/words/combo_words.hpp"
#include "game/game.hpp"
#include "game/game_director.hpp"
#include "game/style/interface_font.hpp"
#include "shell/front_end_shell.hpp"
#include "shell/haptics.hpp"
#include "sound/routing/game_sound.hpp"
#include "themes/art/retro-handheld/lcd_font.hpp"
#include "themes/graphit/toybox/toybox_held_piece.hpp"
#include "themes/graphit/toybox/toybox_stage.hpp"
#include "themes/hud/look_hud_styling.hpp"
#include "themes/lumen/home/lumen_home.hpp"
#include "themes/pluesch/home/plush_home.hpp"
#include "themes/pluesch/home/plush_result_art.hpp"
#include "themes/retro-handheld/home/retro_home.hpp"
#include "themes/retro-handheld/home/retro_result_art.hpp"
#include "themes/retro-handheld/stage/retro_held_piece.hpp"
#include "themes/stage/look_stage_layers.hpp"
#include "themes/zudev/clay_game/clay_game_extension.hpp"

namespace game {
namespace {

// A component's own generator seed: the run's visual seed mixed with the component's salt, or a
// fresh seed that still follows a tool's fixed seed stream (so unseeded screenshots repeat too).
std::uint64_t visual_seed(const std::optional<std::uint64_t>& visual, std::uint64_t salt) {
  return visual ? *visual ^ salt : engine::Rng::fresh_seed();
}

}  // namespace

play::PlayContext Game::_play_context() {
  return {play_link_, play_link_, play_link_, play_link_, components_, *this, &play_link_};
}

shell::FrontEndShell* Game::shell() const {
  return dynamic_cast<shell::FrontEndShell*>(&components_.front_end.get());
}

void Game::_create_stage_layers() {
  if (!components_.stage.is_null()) return;
  // A seeded run makes the same water layers every time, so screenshots repeat.
  std::optional<std::uint64_t> seed;
  if (launch_.seeds.visual) seed = *launch_.seeds.visual ^ 0x7761746572ull;
  auto layers = std::make_unique<themes::LookStageLayers>(_play_context(), seed);
  // The toybox and Retro looks hold the piece their own way; the toybox reads the stage's
  // tuning for it.
  if (components_.held_piece.is_null()) {
    components_.held_piece.install(std::make_unique<themes::retro::RetroHeldPiece>(
        play_link_,
        std::make_unique<themes::toybox::ToyboxHeldPiece>(play_link_, layers->toybox().tuning)));
  }
  components_.stage.install(std::move(layers));
}

void Game::_create_hud_styling() {
  if (!components_.hud.is_null()) return;
  components_.hud.install(std::make_unique<themes::LookHudStyling>(_play_context()));
}

void Game::_create_drop_feedback() {
  if (!components_.drop_feedback.is_null()) return;
  // A seeded run draws the same sparks every time, so screenshots repeat.
  const std::uint64_t seed = visual_seed(launch_.seeds.visual, 0x6A75696365ull);
  components_.drop_feedback.install(
      std::make_unique<feedback::DropFeedbackComponent>(_play_context(), play_link_, seed));
}

void Game::_create_combo_energy() {
  if (!components_.combo_energy.is_null()) return;
  // A seeded run draws the same atmosphere and details every time, so screenshots repeat.
  const std::uint64_t seed = visual_seed(launch_.seeds.visual, 0x656E65726779ull);
  components_.combo_energy.install(
      std::make_unique<feedback::energy::ComboEnergyComponent>(_play_context(), seed));
}

void Game::_create_combo_readout() {
  if (!components_.combo_feedback.is_null()) return;
  components_.combo_feedback.install(
      std::make_unique<feedback::words::ComboWords>(_play_context(), Z_HUD));
}

void Game::_create_line_clear_effects() {
  if (!components_.line_clear_effects.is_null()) return;
  components_.line_clear_effects.refer(*add_child(
      std::make_unique<line_clears::LineClearThemes>(_play_context(), Z_HUD + 3)));
}

void Game::_create_celebration() {
  if (!components_.rewards.is_null()) return;
  line_clears::MajorClearFeedback::Services services;
  services.count_font = interface_font();
  services.pixel_font = [] { return std::shared_ptr<engine::Font>(themes::load_retro_lcd_font()); };
  // A seeded run throws the same confetti and finale tokens every time, so screenshots repeat.
  services.seed = visual_seed(launch_.seeds.visual, 0x636F6E6665ull);
  const std::uint64_t finale_seed = visual_seed(launch_.seeds.visual, 0x66696E616C65ull);
  components_.rewards.install(std::make_unique<feedback::rewards::RewardSpectacle>(
      _play_context(), std::move(services), finale_seed));
}

void Game::_create_director() {
  if (!components_.director.is_null()) return;
  components_.director.install(std::make_unique<GameDirector>(
      GameDirectorView{model_, generator_rng_, director_, scoring_, offers_}));
}

void Game::_create_haptics() {
  if (!components_.haptics.is_null()) return;
  components_.haptics.install(
      std::make_unique<shell::ShellHaptics>(play_link_, *this, engine::os_name()));
}

void Game::_create_sound() {
  if (!components_.sound.is_null() || !mixer_) return;
  components_.sound.install(
      sound::make_game_sound(_play_context(), *mixer_, [this] { return clock_.run_time_ms; }));
}

void Game::_create_front_end() {
  if (!components_.front_end.is_null()) return;
  shell::FrontEndShell* front_end =
      add_child(std::make_unique<shell::FrontEndShell>(_play_context()));
  front_end->add_themed_home(themes::plush::build_plush_home);
  front_end->add_themed_home(themes::lumen::build_lumen_home);
  front_end->add_themed_home(themes::retro::build_retro_home);
  front_end->add_result_art(themes::retro::retro_result_art);
  front_end->add_result_art(themes::plush::plush_result_art);
  apply_font_children(*front_end);
  components_.front_end.refer(*front_end);
}

void Game::_create_diagnostic_export() {
  if (!components_.diagnostic_export.is_null()) return;
  dev::DiagnosticExportDialogs::Services services;
  services.dress = [](engine::Node& dialog) { apply_font_children(dialog); };
  auto* dialogs =
      add_child(std::make_unique<dev::DiagnosticExportDialogs>(diagnostics_, std::move(services)));
  components_.diagnostic_export.refer(*dialogs);
}

void Game::_create_developer_tools() {
  if (!components_.developer_tools.is_null()) return;
  dev::tools::make_developer_tools(_play_context(), play_link_);
}

void Game::_create_game_extension() {
  if (components_.extension.is_null() && launch_.clay_node)
    components_.extension.install(std::make_unique<themes::ClayGameExtension>());
  components_.extension.get().after_startup(_play_context());
}

}  // namespace game
