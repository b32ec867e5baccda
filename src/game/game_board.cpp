// The board: placement test, clears on the model, cell colours, start boards and their intro.

#include <algorithm>

#include "board/board_sim.hpp"
#include "board/starter_boards.hpp"
#include "engine/time/tween.hpp"
#include "game/game.hpp"
#include "game/tiles/board_tile.hpp"
#include "game/tiles/completion_preview.hpp"

namespace game {

// Keeps the board model and its 64 cell tiles in step: it tests and clears cells on the model,
// then pushes the model's state into the tiles. A start board goes from the shared bag into the
// model, and the intro reads occupancy from there, so the model must be filled before the
// animation starts. The completion preview leaves its highlighted cells in the board state, where
// the next recolour picks them up. Starting the intro raises a flag that ending it takes down.
board::StarterBag& Game::starter_bag() {
  // The bag lives for the run of the app, across rounds and game nodes.
  static board::StarterBag bag;
  return bag;
}

const board::ShapeData& Game::_shape_data(const board::Shape& shape) const {
  return board_.shape_cache.sim_shape_data(shape);
}

// The range test comes before the lookup: target x 6 with a shape cell at offset 2 gives 8, which
// is refused before occupied is indexed.
bool Game::_can_place(const board::Shape& shape, board::Cell target) const {
  for (const board::Cell& c : shape) {
    const int x = target.x + c.x;
    const int y = target.y + c.y;
    if (x < 0 || x >= GRID_SIZE || y < 0 || y >= GRID_SIZE) return false;
    if (model_.occupied[std::size_t(board::cell_index(x, y))]) return false;
  }
  // An empty shape passes the loop with nothing to refuse, so it is turned down here.
  return !shape.empty();
}

board::ClearResult Game::_clear_complete_lines() {
  return board::clear_complete_lines(model_);
}

std::vector<engine::Color> Game::_palette() const {
  return {board_look_.palette.begin(), board_look_.palette.end()};
}

void Game::_refresh_colors() {
  // A negative active_piece means no piece is held; the size check also covers a slot without a
  // colour, and both fall back to white.
  const engine::Color held =
      drag_.active_piece >= 0 && std::size_t(drag_.active_piece) < tray_.piece_colors.size()
          ? tray_.piece_colors[std::size_t(drag_.active_piece)]
          : engine::Color{1, 1, 1, 1};
  const BoardColorView view{model_.mask(), model_.placed_colors, drag_.active_piece >= 0, held,
                            board_.completion_highlight_indices};
  // The switcher holds the blended empty colour and the look wave of a running switch.
  board_.cell_shading.empty_color = look_switcher_.empty_color;
  board_.cell_shading.look_wave_from = look_switcher_.look_wave_from;
  board_.cell_shading.look_wave_to = look_switcher_.look_wave_to;
  board_.cell_shading.look_wave_progress = look_switcher_.look_wave_progress;
  board_.cell_shading.impact_amount = model_.impact_amount;
  board_.cell_shading.shock_amount = model_.shock_amount;
  // The shading must be complete before this loop, because each tile is coloured from it; the
  // stage is told last, with the same values.
  for (std::size_t i = 0; i < board_.cells.size(); ++i) {
    refresh_cell_color(*board_.cells[i], int(i), view, board_.cell_shading, tile_look_);
  }
  components_.stage.get().board_recolored(tile_look_, board_.cell_shading);
}

void Game::_update_completion_preview() {
  // The lines a held piece at its valid target would complete.
  const bool valid =
      drag_.active_piece >= 0 && drag_.preview_is_valid && !drag_.preview_indices.empty();
  // Computed even without a valid target, so the highlights of the previous target are replaced.
  const CompletionPreview preview =
      compute_completion_preview(model_.mask(), drag_.preview_indices, valid, tile_look_);
  board_.completion_highlight_indices = preview.highlight_indices;
  _sync_drop_ghost_validity();
  if (board_.completion_glows) {
    const engine::Color held =
        drag_.active_piece >= 0 && std::size_t(drag_.active_piece) < tray_.piece_colors.size()
            ? tray_.piece_colors[std::size_t(drag_.active_piece)]
            : engine::Color{1, 1, 1, 1};
    if (valid) {
      board_.completion_glows->apply(preview, held, tile_look_);
    } else {
      board_.completion_glows->hide_all();
    }
  }
  // The relief look marks the same cells on its board.
  components_.stage.get().completion_preview_updated();
}

void Game::_apply_starter(int index) {
  board::apply_starter(model_, index, look_switcher_.board_look.palette.colors());
}

void Game::_seed_initial_board() {
  board::StarterBag& bag = starter_bag();
  // Drawn from the dealing generator, so a change in how many numbers are taken here shifts the
  // later deals of a seeded run.
  const int index = bag.seed_initial_board(generator_rng_);
  _apply_starter(index);
}

void Game::_animate_start_board() {
  // Set before the tween is built, since _finish_start_intro() returns at once without it, also on
  // the path with no occupied cell.
  board_.start_intro_running = true;
  if (board_.start_intro_tween) board_.start_intro_tween->kill();
  bool any = false;
  auto tween = engine::create_tween(*this);
  tween->set_parallel(true);
  for (std::size_t i = 0; i < board_.cells.size(); ++i) {
    if (!model_.occupied[i]) continue;
    any = true;
    engine::Control* tile = board_.cells[i];
    const int row = int(i) / GRID_SIZE;
    const int column = int(i) % GRID_SIZE;
    // The wave runs from the top left: the last cell (row 7, column 7) waits 0.126 + 0.056 = 0.182
    // s and settles at about 0.41 s.
    const double delay = row * 0.018 + column * 0.008;
    // Half of the 72-unit cell, so the tile grows from its centre.
    tile->set_pivot_offset({36, 36});
    tile->set_modulate({1, 1, 1, 0});
    tile->set_scale({0.68f, 0.68f});
    tile->set_position({0, -16});
    tween
        ->tween_property<float>([tile] { return tile->get_modulate().a; },
                                [tile](float a) {
                                  tile->set_modulate({1, 1, 1, a});
                                },
                                1.0f, 0.09)
        .set_delay(delay);
    tween
        ->tween_property<engine::Vector2>([tile] { return tile->get_scale(); },
                                          [tile](engine::Vector2 s) { tile->set_scale(s); },
                                          engine::Vector2{1, 1}, 0.23)
        .set_delay(delay)
        .set_trans(engine::Transition::Back)
        .set_ease(engine::Ease::Out);
    tween
        ->tween_property<engine::Vector2>([tile] { return tile->get_position(); },
                                          [tile](engine::Vector2 p) { tile->set_position(p); },
                                          engine::Vector2{0, 0}, 0.23)
        .set_delay(delay)
        .set_trans(engine::Transition::Cubic)
        .set_ease(engine::Ease::Out);
  }
  if (!any) {
    tween->kill();
    _finish_start_intro();
    return;
  }
  // chain() holds the callback back until the parallel steps are done; without it the intro would
  // be cut off at its start.
  tween->chain().tween_callback([this] { _finish_start_intro(); });
  board_.start_intro_tween = tween;
}

void Game::_finish_start_intro() {
  // Makes a repeated call harmless, and lets a caller end a running intro early.
  if (!board_.start_intro_running) return;
  board_.start_intro_running = false;
  if (board_.start_intro_tween) {
    board_.start_intro_tween->kill();
    board_.start_intro_tween.reset();
  }
  // A look that draws its own board keeps its empty cells' tiles out of sight.
  const bool textured = has_textured_board(tile_look_);
  // Covers the tiles the intro skipped too, so an intro cut short still ends with each tile at
  // rest.
  for (std::size_t i = 0; i < board_.cells.size(); ++i) {
    engine::Control* tile = board_.cells[i];
    tile->set_position({0, 0});
    tile->set_scale({1, 1});
    tile->set_modulate({1, 1, 1, textured && !model_.occupied[i] ? 0.0f : 1.0f});
  }
}

}  // namespace game
