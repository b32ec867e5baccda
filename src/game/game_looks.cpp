// Board looks on the game node: the session look at start-up and at every round start, the look
// change after a board clear, what a switch does to the tray, the board and the frame, and the
// per-frame duties (colour blend, idle preload, the history save at the end of the frame).

#include <memory>

#include "diagnostics/run_diagnostics.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/style_box.hpp"
#include "game/game.hpp"
#include "game/look_stand_ins.hpp"
#include "game/piece_control.hpp"

namespace game {

namespace {
// The stand-in backdrop reaches well past the logical layout, so letterbox bands show it too.
constexpr float kBackdropReach = 3000.0f;
}  // namespace

themes::LookVariantState& Game::look_variants() {
  static themes::LookVariantState variants;
  return variants;
}

themes::ThemeSessionState& Game::theme_session() {
  static themes::ThemeSessionState session;
  return session;
}

void Game::_set_board_look(int index, bool animate, bool count_change, int neon_variant) {
  look_switcher_._set_board_look(index, animate, count_change, neon_variant);
  _adopt_switcher_look();
  // A counted change is saved at the end of the frame, after everything the switch touched.
  if (theme_draw_.theme_history_save_pending()) {
    call_deferred([this] { theme_draw_.flush_pending_save(); });
  }
}

void Game::_adopt_switcher_look() {
  board_look_ = look_switcher_.board_look;
  board_look_index_ = look_switcher_.board_look_index;
  tile_look_ = TileLook::from(board_look_, board_look_index_);
}

void Game::_create_look_stand_ins() {
  auto backdrop = std::make_unique<LookStandInBackdrop>();
  backdrop->set_z_index(-20);
  backdrop->set_position({-kBackdropReach, -kBackdropReach});
  backdrop->set_size(
      {PORTRAIT_MIN_WIDTH + 2 * kBackdropReach, PORTRAIT_MIN_HEIGHT + 2 * kBackdropReach});
  backdrop->set_tints(look_switcher_.backdrop_top, look_switcher_.backdrop_bottom);
  stand_in_backdrop_ = add_child(std::move(backdrop));
}

void Game::_restore_session_look_at_startup() {
  session_theme_._restore_session_theme(false);
  _adopt_switcher_look();
}

void Game::_start_round_look() {
  // Draws (after the node's first round) and records the round's look, then shows it at once.
  session_theme_._restore_session_theme(true);
  _adopt_switcher_look();
}

void Game::_change_look_after_board_clear() {
  // STAND-IN until the pencil and Lumen stages land: those looks switch only after their own
  // clear animation; for now every look switches at once.
  _set_board_look(theme_draw_._next_random_theme(board_look_index_));
}

void Game::_tick_board_looks(double delta) {
  look_switcher_.tick_look_blend(delta);

  themes::ThemePreloadIdleInputs idle;
  idle.shell_mode_play = shell_state_.mode == "play";
  idle.run_initialized = round_.run_initialized;
  idle.tree_paused = get_tree() != nullptr && get_tree()->is_paused();
  idle.game_over = round_.game_over;
  idle.shell_busy = shell_state_.busy;
  idle.intro_running = board_.start_intro_running;
  idle.placement_animating = drop_.placement_animating;
  idle.piece_held = drag_.active_piece >= 0;
  idle.puzzle_waiting_visible = tray_.generating_pieces || _tray_is_empty();
  const bool headless = get_tree() == nullptr || get_tree()->is_headless();
  const std::optional<int> warm = theme_preload_._tick_theme_preload(
      delta * 1000.0, themes::_theme_preload_idle(idle), headless, theme_draw_, board_look_index_);
  if (warm) {
    // STAND-IN for the renderer's warm-up: no look has materials to compile yet, so the
    // warm-up is done at the end of the frame, as long as its look is still the one predicted.
    const int index = *warm;
    call_deferred([this, index] {
      const bool completed = theme_preload_.still_predicted(index);
      const auto record = theme_preload_.finish_warm(index, completed, 0);
      if (record && diagnostics_ != nullptr) {
        diagnostics::Json state = diagnostics::Json::object();
        state[std::string(themes::ThemePreloadRecord::THEME_KEY)] = record->theme;
        state[std::string(themes::ThemePreloadRecord::ELAPSED_KEY)] = record->elapsed_ms;
        diagnostics_->record(themes::ThemePreloadRecord::TYPE, themes::ThemePreloadRecord::MESSAGE,
                             state);
      }
    });
  }

  if (theme_draw_.theme_history_save_pending()) {
    call_deferred([this] { theme_draw_.flush_pending_save(); });
  }
}

void Game::relayout_for_retro() {
  _layout_touch_controls();
  for (std::size_t i = 0; i < tray_.pieces.size(); ++i) {
    PieceControl* piece = tray_.pieces[i];
    if (piece == nullptr || int(i) == drag_.active_piece) continue;
    const float scale = _tray_scale_for(*piece);
    piece->set_scale({scale, scale});
    piece->set_position(_tray_position(int(i), *piece));
  }
}

void Game::recolor_tray() {
  _adopt_switcher_look();
  // The tray's bag refills from the new palette.
  tray_.palette_bag.clear();
  for (std::size_t i = 0; i < tray_.piece_colors.size(); ++i) {
    tray_.piece_colors[i] = _next_piece_color();
    if (i < tray_.pieces.size() && tray_.pieces[i] != nullptr) {
      tray_.pieces[i]->set_piece_color(tray_.piece_colors[i], tile_look_);
    }
  }
}

void Game::recolor_board_cells() {
  _adopt_switcher_look();
  themes::recolor_placed_cells(model_, look_switcher_.board_look.palette);
}

void Game::rebuild_drop_preview() {
  drag_.preview_cache_piece = -1;
  drag_.preview_cache_target = {-1000, -1000};
  if (drag_.active_piece >= 0) _update_preview();
}

void Game::apply_look_colors(const themes::ScreenColors& colors, const themes::FrameStyle& frame,
                             const themes::BoardLook& /*target*/, float /*wave_progress*/) {
  _adopt_switcher_look();
  if (auto* panel = dynamic_cast<engine::Panel*>(board_.frame)) {
    auto style = std::make_shared<engine::StyleBoxFlat>();
    style->bg_color = frame.fill;
    style->set_corner_radius_all(frame.corner_radius);
    style->set_border_width_all(float(frame.border_width));
    style->border_color = frame.border;
    style->border_blend = frame.border_blend;
    style->shadow_color = frame.shadow_color;
    style->shadow_size = float(frame.shadow_size);
    style->shadow_offset = frame.shadow_offset;
    panel->set_style(std::move(style));
  }
  if (stand_in_backdrop_ != nullptr) stand_in_backdrop_->set_tints(colors.top, colors.bottom);
  // The cells read the blended empty colour and the look wave from the switcher.
  _refresh_colors();
}

void Game::_sync_look_stand_ins() {
  if (stand_in_stage_ != nullptr) stand_in_stage_->sync(tile_look_, board_.cell_shading);
}

}  // namespace game
