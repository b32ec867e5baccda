// The drop: a legal target lands the piece in 45 ms, then the cells are committed, full lines
// cleared and score and combo counted before any effect has advanced; an illegal target flies
// the piece back to its slot and changes nothing.

#include <algorithm>

#include "board/board_sim.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/time/awaiters.hpp"
#include "engine/time/clock.hpp"
#include "engine/time/tween.hpp"
#include "game/game.hpp"
#include "game/lumen_landing.hpp"
#include "game/piece_control.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace game {

namespace {

std::string cell_text(board::Cell c) {
  return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

std::string shape_text(const board::Shape& shape) {
  std::string text = "[";
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (i > 0) text += ", ";
    text += cell_text(shape[i]);
  }
  return text + "]";
}

std::string list_text(const std::vector<int>& values) {
  std::string text = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(values[i]);
  }
  return text + "]";
}

}  // namespace

engine::Task<> Game::_finish_drag() {
  components_.extension.get().before_finish_drag();
  // 1.
  _set_drag_input_fast(false);
  const int slot = drag_.active_piece;
  PieceControl* piece = tray_piece(slot);
  if (piece == nullptr) co_return;
  // 2.
  const board::Cell target = _closest_cell();
  ++drop_.debug_move_id;
  const board::Shape shape = piece->shape();
  const bool valid = _can_place(shape, target);
  _debug_log("DROP Start | Teil " + std::to_string(slot) + ", Form " + shape_text(shape) +
             ", Ziel " + cell_text(target) + ", gueltig " + (valid ? "true" : "false"));
  components_.notify([&](play::GameEvents& follower) {
    follower.piece_dropped({slot, shape, target, valid});
  });
  // 3 and 4. The ghost and the highlights vanish at release.
  drag_.active_pointer = -1;
  drag_.active_piece = -1;
  drag_.clear_preview();
  _update_completion_preview();
  _refresh_colors();
  drop_.placement_animating = true;
  const int epoch = round_.offer_epoch;
  if (board_look_index_ == themes::LumenTheme::ID) {
    drop_.lumen_landing_index = slot;
    drop_.lumen_landing_progress = 0.0;
  }

  if (valid) {
    // 6. Predicted without touching the board, so the haptic pulse comes at the release.
    const board::SimPlacement predicted =
        board::sim_place_and_clear(model_.mask(), _shape_data(shape), {target.x, target.y});
    components_.haptics.get().placement(predicted.cleared_lines, predicted.board == 0);
    // The last piece's drop asks once more for the trio of exactly this move.
    _request_offer_preview(shape, target);
    // 7. Land.
    const engine::Vector2 landing =
        board_.container->get_position() + engine::Vector2{float(target.x), float(target.y)} * STEP;
    if (board_look_index_ == themes::LumenTheme::ID && !saved_.records.setting_reduced_motion) {
      co_await _land_lumen_piece(*piece, landing);
    } else {
      auto tween = engine::create_tween(*piece);
      tween->set_parallel(true);
      tween
          ->tween_property<engine::Vector2>([piece] { return piece->get_position(); },
                                            [piece](engine::Vector2 p) { piece->set_position(p); },
                                            landing, SNAP_DURATION)
          .set_trans(engine::Transition::Cubic)
          .set_ease(engine::Ease::Out);
      tween
          ->tween_property<engine::Vector2>([piece] { return piece->get_scale(); },
                                            [piece](engine::Vector2 s) { piece->set_scale(s); },
                                            components_.held_piece.get().landing_scale(),
                                            SNAP_DURATION)
          .set_trans(engine::Transition::Cubic)
          .set_ease(engine::Ease::Out);
      co_await engine::tween_ended(tween);
    }
    _debug_log("SNAP fertig");
    if (epoch != round_.offer_epoch || tray_piece(slot) != piece) {
      // The round was reset while the piece landed: nothing of it may reach the new board.
      drop_.placement_animating = false;
      drop_.lumen_landing_index = -1;
      drop_.lumen_landing_progress = 0.0;
      co_return;
    }
    // 8. Commit; from here to the board record nothing waits.
    const board::BoardMask mask_before = model_.mask();
    ++drop_.placement_palette_serial;
    const themes::Palette& palette = board_look_.palette;
    int palette_slot =
        palette.size() > 1 ? palette.find(piece->color()) : drop_.placement_palette_serial % 5;
    palette_slot = std::max(0, palette_slot);
    std::vector<int> placed;
    for (std::size_t k = 0; k < shape.size(); ++k) {
      const board::Cell& c = shape[k];
      const int index = board::cell_index(target.x + c.x, target.y + c.y);
      _transfer_material_variant(*piece, c, index);
      model_.occupied[std::size_t(index)] = true;
      model_.placed_colors[std::size_t(index)] = piece->color();
      model_.placed_palette_slots[std::size_t(index)] = palette_slot;
      placed.push_back(index);
    }
    // 9.
    piece->queue_free();
    piece->hide();
    tray_.pieces[std::size_t(slot)] = nullptr;
    const board::BoardMask mask_placed = model_.mask();
    const engine::Color tint = tray_.piece_colors[std::size_t(slot)];
    components_.notify([&](play::GameEvents& follower) {
      follower.cells_committed({slot, shape, target, placed, mask_before, mask_placed, tint});
    });
    // 10.
    _debug_log("CLEAR-Pruefung beginnt");
    board::ClearResult result = _clear_complete_lines();
    // 11. Only a Lumen landing that ran hands its light over.
    if (drop_.lumen_landing_progress > 0.0) components_.stage.get().begin_light_handoff(placed);
    // 12.
    result.placement_tint = tint;
    _shake_line_clear(result);
    // 13.
    // 13. The refill latency is measured on the monotonic clock, like the deal timings.
    if (_tray_is_empty()) {
      offers_.drop_us = std::int64_t(engine::ticks_usec());
      offers_.refill_worst_ms = 0.0;
      offers_.waiting_visible = true;
    }
    if (result.lines > 0) {
      // The combo this clear reaches in the score step, from the combo state before it.
      const bool fresh =
          scoring_.combo_level == 0 || scoring_.moves_without_clear >= board::COMBO_WINDOW;
      const int next_combo = fresh ? 1 : scoring_.combo_level + 1;
      components_.notify([&](play::GameEvents& follower) {
        follower.lines_cleared({result, next_combo});
      });
    }
    // 14. The move's sounds and shock use the look of the drop, even when this very move
    // switches the look (the board-clear reward).
    play::Components& parts = components_;
    parts.combo_feedback.get().note_solution_drop(shape, target, mask_before, model_.mask());
    const int event_look = board_look_index_;
    const bool toybox_sound = board_look_.toybox;
    // 15.
    parts.drop_feedback.get().contact(placed, result, tint);
    _debug_log("CLEAR Berechnung fertig: lines=" + std::to_string(result.lines) +
               ", cells=" + std::to_string(result.indices.size()) +
               ", rows=" + list_text(result.rows) + ", columns=" + list_text(result.columns));
    // 16. The cells are already empty in the model; the animation works on copies.
    if (!parts.extension.get().instead_of_line_clear(result))
      parts.drop_feedback.get().animate_line_clear(result);
    // 17.
    _register_placement(placed, result);
    // 18.
    if (result.lines == 0) parts.sound.get().placement({event_look});
    _on_placement_feedback(result);
    // 20.
    const bool shock = result.lines > 0 && event_look != themes::GlitchTheme::ID &&
                       event_look != themes::WaterTheme::ID &&
                       event_look != themes::ReliefTheme::ID && event_look != themes::ClayTheme::ID;
    parts.drop_feedback.get().placement_impact(placed, result.indices, shock);
    // 21.
    parts.drop_feedback.get().placement_juice(
        {placed, result.indices, result.lines, tint, event_look, toybox_sound});
    // The recorder counts the drop once it is scored and its effects have started; in rating
    // mode it asks for the placement's rating.
    parts.recorder.get().drop_counted(
        {slot, target, true, director_.moves, model_.mask(), result.lines});
    // The dealer memory's move note, with the move already counted.
    _natural_note_move(result.lines);
    _debug_log("SCORE aktualisiert: " + std::to_string(scoring_.score));
    _refresh_colors();
    _debug_log("BRETT-FARBEN aktualisiert");
    // 22. The geometry note and the board record.
    _record_board_transition(mask_before, mask_placed, model_.mask(), result.lines, shape, target);
    parts.director.get().note_space_transition(mask_before, model_.mask(), director_.moves);
  } else {
    components_.recorder.get().drop_counted(
        {slot, target, false, director_.moves, model_.mask(), 0});
    // 5.
    components_.sound.get().put_back(board_look_index_);
    // 7.
    _on_refused_drop_feedback();
    // 8. Fly back to the slot.
    auto tween = engine::create_tween(*piece);
    tween->set_parallel(true);
    const float rest = _tray_scale_for(*piece);
    tween
        ->tween_property<engine::Vector2>([piece] { return piece->get_position(); },
                                          [piece](engine::Vector2 p) { piece->set_position(p); },
                                          _tray_position(slot, *piece), RETURN_DURATION)
        .set_trans(engine::Transition::Cubic)
        .set_ease(engine::Ease::Out);
    tween
        ->tween_property<engine::Vector2>([piece] { return piece->get_scale(); },
                                          [piece](engine::Vector2 s) { piece->set_scale(s); },
                                          engine::Vector2{rest, rest}, RETURN_DURATION)
        .set_trans(engine::Transition::Cubic)
        .set_ease(engine::Ease::Out);
    co_await engine::tween_ended(tween);
    if (PieceControl* back = tray_piece(slot)) {
      // A killed tween (relayout) still leaves the piece at rest.
      back->set_scale({_tray_scale_for(*back), _tray_scale_for(*back)});
      back->set_position(_tray_position(slot, *back));
    }
  }

  // Finish, for both kinds of drop.
  _debug_log("DRAG STATISTIK | Vorschau " + std::to_string(drag_.preview_rebuilds) +
             "-mal neu berechnet");
  _debug_log("DROP abgeschlossen | reset flags und pruefe neues Set");
  drag_.pickup_progress = 0.0;
  drop_.placement_animating = false;
  drop_.lumen_landing_index = -1;
  drop_.lumen_landing_progress = 0.0;
  _refresh_colors();
  if (epoch != round_.offer_epoch) co_return;
  if (valid && _tray_is_empty()) {
    // A rating asked for holds the next trio, and with it the game-over check, back until it
    // is given; dropped with a round start, at game over or on the home page, it deals nothing.
    if (components_.recorder.get().rating_pending()) {
      while (components_.recorder.get().rating_pending()) {
        co_await engine::next_frame(*get_tree());
        if (offers_.shutdown || epoch != round_.offer_epoch) co_return;
      }
      if (shell_state_.mode != "play" || round_.game_over) co_return;
    }
    co_await _spawn_pieces();
    if (offers_.shutdown || epoch != round_.offer_epoch) co_return;
  }
  _check_game_over();
  // 7. One piece left: its trio is prepared before the player touches it.
  _prime_offer_preview();
  _debug_log("DROP Ende | score=" + std::to_string(scoring_.score) +
             ", combo=" + std::to_string(scoring_.combo_level));
}

engine::Task<> Game::_land_lumen_piece(PieceControl& piece, engine::Vector2 target) {
  const engine::Vector2 position0 = piece.get_position();
  const engine::Vector2 scale0 = piece.get_scale();
  const float opacity0 = piece.opacity();
  const int epoch = round_.offer_epoch;
  double age = 0.0;
  while (age < LUMEN_LAND_DURATION) {
    co_await engine::next_frame(*get_tree());
    // A round reset frees the piece; the drop notices and lets it go.
    if (epoch != round_.offer_epoch ||
        std::find(tray_.pieces.begin(), tray_.pieces.end(), &piece) == tray_.pieces.end())
      co_return;
    age = lumen_landing_step(age, get_tree()->get_process_delta());
    const LumenLandingPose pose = lumen_landing_pose(position0, scale0, opacity0, target, age);
    drop_.lumen_landing_progress = pose.progress;
    piece.set_position(pose.position);
    piece.set_scale(pose.scale);
    piece.set_opacity(pose.opacity);
  }
}

void Game::_transfer_material_variant(const PieceControl& piece, board::Cell point, int index) {
  if (index < 0 || std::size_t(index) >= board_.cells.size()) return;
  const BoardTile* square = piece.tile_at(point);
  if (square == nullptr || board_.cells[std::size_t(index)] == nullptr) return;
  transfer_material_variant(*square, *board_.cells[std::size_t(index)], tile_look_);
}

}  // namespace game
