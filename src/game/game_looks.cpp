// Board looks on the game node: the session look at start-up and at every round start, the one
// path of every switch with its look-change event, and the per-frame duties (colour blend, idle
// preload, the history save at the end of the frame). What a switch does to the tray, the board
// and the components is the look link's.

#include <cstdint>
#include <string_view>

#include "diagnostics/run_diagnostics.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/time/flow.hpp"
#include "game/game.hpp"
#include "game/theme_warm_up.hpp"

namespace game {

themes::LookVariantState& Game::look_variants() {
  static themes::LookVariantState variants;
  return variants;
}

themes::ThemeSessionState& Game::theme_session() {
  static themes::ThemeSessionState session;
  return session;
}

void Game::_set_board_look(int index, bool animate, bool count_change, int neon_variant) {
  const int previous_id = board_look_index_;
  const std::string_view previous_name = board_look_.name;
  look_switcher_._set_board_look(index, animate, count_change, neon_variant);
  _adopt_switcher_look();
  // A held piece gets the new look's shadow at once.
  if (drag_.active_piece >= 0) {
    _configure_drag_shadow(drag_.active_piece);
    _place_drag_shadow();
  }
  _note_look_change(previous_id, previous_name);
  // A counted change is saved at the end of the frame, after everything the switch touched.
  if (theme_draw_.theme_history_save_pending()) {
    call_deferred([this] { theme_draw_.flush_pending_save(); });
  }
  components_.extension.get().after_look_set(board_look_index_);
}

void Game::_adopt_switcher_look() {
  board_look_ = look_switcher_.board_look;
  board_look_index_ = look_switcher_.board_look_index;
  components_.extension.get().after_look_resolved(board_look_index_, board_look_);
  tile_look_ = TileLook::from(board_look_, board_look_index_);
}

void Game::_note_look_change(int previous_look_id, std::string_view previous_name) {
  if (board_look_index_ == previous_look_id && board_look_.name == previous_name) return;
  const play::LookChanged change{previous_look_id, board_look_index_};
  components_.notify([&change](play::GameEvents& follower) { follower.look_changed(change); });
}

void Game::_restore_session_look_at_startup() {
  const int previous_id = board_look_index_;
  const std::string_view previous_name = board_look_.name;
  session_theme_._restore_session_theme(false);
  _adopt_switcher_look();
  _note_look_change(previous_id, previous_name);
  components_.extension.get().after_session_look_restored();
}

void Game::_start_round_look() {
  // Draws (after the node's first round) and records the round's look, then shows it at once.
  const int previous_id = board_look_index_;
  const std::string_view previous_name = board_look_.name;
  session_theme_._restore_session_theme(true);
  _adopt_switcher_look();
  _note_look_change(previous_id, previous_name);
  components_.extension.get().after_session_look_restored();
  // The look comes after this frame's warm-up tick, and play may begin next frame: its effects'
  // programs are made now, behind the loading page, not in the round's first frame of play.
  if (get_tree() != nullptr && !get_tree()->is_headless()) {
    engine::CanvasRenderer::set_warm_upload_band(0);
    effect_warm_up_.tick_again(*this, board_look_index_, board_look_, WarmPace::All);
  }
}

namespace {

constexpr std::uint64_t kIdleUploadBandTexels = 128 * 1024;

}  // namespace

void Game::_tick_board_looks(double delta) {
  look_switcher_.tick_look_blend(delta);

  const auto idle_now = [this] {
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
    idle.developer_open = components_.developer_tools.get().is_open();
    return themes::_theme_preload_idle(idle);
  };
  const bool headless = get_tree() == nullptr || get_tree()->is_headless();
  // The effects' programs are made where nobody waits on a frame: all that are left behind the
  // round's loading page and when a look comes into play, one a frame on the home page at rest
  // and in idle play.
  WarmPace pace = WarmPace::Hold;
  if (!headless && shell_state_.mode == "loading") {
    pace = WarmPace::All;
  } else if (!headless && ((shell_state_.mode == "home" && !shell_state_.busy) || idle_now())) {
    pace = WarmPace::One;
  } else if (!headless && shell_state_.mode == "play") {
    pace = WarmPace::Arrival;
  }
  // The next round's look is known from the draw: what its loading frame would decode is
  // decoded meanwhile on a worker.
  if (!headless && shell_state_.mode == "play") {
    prefetch_look(theme_draw_.peek_next_theme(board_look_index_));
  }
  // At rest the big pictures the samples bring (the lettering atlases, the combo field's
  // clouds) come up in bands of rows a frame, a few tenths of a millisecond each; behind the
  // loading page and on a look's arrival they come whole, as play may draw them next.
  engine::CanvasRenderer::set_warm_upload_band(pace == WarmPace::One ? kIdleUploadBandTexels : 0);
  effect_warm_up_.tick(*this, board_look_index_, board_look_, pace,
                       theme_preload_.next_theme_preload);
  const std::optional<int> warm = theme_preload_._tick_theme_preload(
      delta * 1000.0, idle_now(), headless, theme_draw_, board_look_index_);
  if (warm) {
    // The warm-up runs as a flow of the game node from the end of this frame, drawing the
    // look's backdrop and materials into its offscreen target while play stays idle.
    const int index = *warm;
    ThemeWarmUpHooks hooks{idle_now, [this, index] { return theme_preload_.still_predicted(index); }};
    const auto finish = [this, index](bool completed, int elapsed_ms) {
      const auto record = theme_preload_.finish_warm(index, completed, elapsed_ms);
      if (record && diagnostics_ != nullptr) {
        diagnostics::Json state = diagnostics::Json::object();
        state[std::string(themes::ThemePreloadRecord::THEME_KEY)] = record->theme;
        state[std::string(themes::ThemePreloadRecord::ELAPSED_KEY)] = record->elapsed_ms;
        diagnostics_->record(themes::ThemePreloadRecord::TYPE, themes::ThemePreloadRecord::MESSAGE,
                             state);
      }
    };
    call_deferred([this, index, hooks, finish] {
      engine::start_flow(*this, _preload_theme(*this, index, hooks, finish));
    });
  }

  if (theme_draw_.theme_history_save_pending()) {
    call_deferred([this] { theme_draw_.flush_pending_save(); });
  }
}

}  // namespace game
