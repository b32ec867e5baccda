/*
 * Plays the effects of a cleared line, a landed piece and a finished game, reading the play view
 * as each begins. Clears and placements only trigger calls on the stage layers and the sound, and
 * keep nothing afterwards. The game-over fill is different: a coroutine adds tiles to the host
 * node and lists them in fill_, which the viewport change and the clearing then work on. Because
 * it sleeps twice, it compares the view's result serial after each wait and stops if that has
 * changed.
 */
#include "game/drop_feedback_stand_in.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/time/awaiters.hpp"
#include "engine/time/tween.hpp"
#include "game/game.hpp"
#include "game/piece_control.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/shared/surface_impulses.hpp"

namespace game {

PlainDropFeedback::PlainDropFeedback(const play::PlayContext& context, Game& game)
    : view_(context.view), components_(context.components), host_(context.host), game_(game) {}

void PlainDropFeedback::animate_line_clear(const board::ClearResult& result) {
  if (view_.look_id() != themes::GlitchTheme::ID) return;
  // Glitch: a streak through every cleared row and column, and one at each cleared cell.
  play::StageLayers& stage = components_.stage.get();
  const bool reduced = view_.reduced_motion();
  const engine::Vector2 origin = view_.board_rect().position;
  const engine::Color tint = view_.board_look().accent;
  // One line gives 3 slices, five or more give 7; reduced motion keeps the streaks but with no
  // slices.
  const int slices = reduced ? 0 : std::min(result.lines + 2, 7);
  for (int row : result.rows) {
    stage.neon_streak(origin + engine::Vector2(295, float(row) * Game::STEP + 36), tint, 606,
                      false, slices);
  }
  for (int column : result.columns) {
    stage.neon_streak(origin + engine::Vector2(float(column) * Game::STEP + 36, 295), tint, 606,
                      true, slices);
  }
  // Exactly 24 cells still get their own streaks; above that only the row and column streaks are
  // drawn.
  if (reduced || result.indices.size() > 24) return;
  for (int index : result.indices) {
    stage.neon_streak(view_.cell_center(index), view_.model().placed_colors[std::size_t(index)],
                      78, false, 0);
  }
}

void PlainDropFeedback::placement_juice(const play::PlacementJuice& juice) {
  // Comes before the look check below, so that looks which return early still get their clear
  // sound.
  if (juice.lines > 0) {
    components_.sound.get().clear(
        {juice.lines, view_.board_mask() == 0, juice.event_look_id, juice.toybox_sound});
  }
  // The looks that draw their own placements take none of the layers' effects.
  const int look = juice.event_look_id;
  if (look == themes::LumenTheme::ID || look == themes::RetroTheme::ID ||
      look == themes::PENCIL_THEME || juice.toybox_sound) {
    return;
  }
  // The effects centre on the mean of the placed cells: two cells centred at (100, 50) and (200,
  // 50) give (150, 50). With no placed cells the board's centre stands, which also avoids dividing
  // by zero.
  engine::Vector2 center = view_.board_rect().get_center();
  if (!juice.placed.empty()) {
    center = {0, 0};
    for (int index : juice.placed) center += view_.cell_center(index);
    center /= float(juice.placed.size());
  }
  play::StageLayers& stage = components_.stage.get();
  const bool reduced = view_.reduced_motion();
  if (look == themes::CLAY_THEME) stage.clay_spray(juice.placed, juice.tint);
  if (look == themes::PorcelainTheme::ID && !reduced) {
    stage.floral_bloom(center, juice.tint, juice.lines);
  }
  // Queued under reduced motion too, and also for a placement that clears nothing.
  stage.queue_surface_impulse(center, themes::SurfaceImpulses::strength_for_lines(juice.lines));
  if (look == themes::GlitchTheme::ID && !reduced) stage.neon_impact(center, juice.tint);
}

void PlainDropFeedback::finish_tray_feedback() {
  // Greyed at once; the Part's grey-out animation comes with the drop feedback.
  for (PieceControl* piece : game_.tray_.pieces) {
    if (piece == nullptr) continue;
    piece->set_piece_color(engine::Color(0.52f, 0.52f, 0.52f, 0.60f), game_.tile_look_);
    // Computed from the resting scale, not the current one, so a second call does not shrink the
    // piece further: a rest of 0.5 gives 0.48 each time.
    const float rest = game_._tray_scale_for(*piece) * 0.96f;
    piece->set_scale({rest, rest});
  }
}

engine::Task<> PlainDropFeedback::animate_gameover_fill() {
  // After a pause every empty cell fills with a tile that pops in row by row.
  engine::SceneTree* tree = host_.get_tree();
  if (tree == nullptr) co_return;
  // Taken before the first wait, as the mark of the result this fill belongs to.
  const int serial = view_.result_serial();
  co_await engine::timer(*tree, GAMEOVER_FILL_WAIT, true, true);
  if (serial != view_.result_serial() || !view_.is_result_pending()) co_return;
  components_.sound.get().queue_game_over();
  const themes::BoardLook& look = view_.board_look();
  const std::vector<engine::Color> palette(look.palette.begin(), look.palette.end());
  const play::BoardNodes board = view_.board_nodes();
  // An empty palette would make the colour index below a remainder by zero.
  if (palette.empty() || board.board == nullptr) co_return;
  const TileLook tile_look = TileLook::from(look, view_.look_id());
  const engine::Vector2 origin = board.board->get_position();
  bool any = false;
  for (int i = 0; i < board::CELL_COUNT; ++i) {
    if (view_.model().occupied[std::size_t(i)]) continue;
    any = true;
    const int row = i / Game::GRID_SIZE;
    const int column = i % Game::GRID_SIZE;
    // Neighbouring columns share a colour in pairs, and each row shifts the pattern by one. With
    // five colours, row 3, column 4 gives (2 + 3) % 5 = 0.
    const engine::Color color = palette[std::size_t((column / 2 + row) % int(palette.size()))];
    BoardTile* tile = host_.add_child(make_square(color, true, tile_look));
    tile->set_z_index(Game::Z_CLEAR_GHOST);
    // Lets place_fill_tiles find the tile's cell again, since fill_ skips occupied cells and its
    // positions are no cell indices.
    tile->set_meta("fill_index", i);
    tile->set_mouse_filter(engine::MouseFilter::Ignore);
    tile->set_position(origin + engine::Vector2{float(column), float(row)} * Game::STEP);
    tile->set_pivot_offset({Game::CELL_SIZE / 2, Game::CELL_SIZE / 2});
    tile->set_scale({0.35f, 0.35f});
    tile->set_modulate({1, 1, 1, 0});
    fill_.push_back(tile);
    // Row 3, column 2 starts after 0.144 + 0.008 = 0.152 s; fade and growth share this delay.
    const double delay = row * 0.048 + column * 0.004;
    auto tween = engine::create_tween(*tile);
    tween->set_parallel(true);
    tween
        ->tween_property<float>([tile] { return tile->get_modulate().a; },
                                [tile](float a) {
                                  tile->set_modulate({1, 1, 1, a});
                                },
                                1.0f, 0.08)
        .set_delay(delay);
    tween
        ->tween_property<engine::Vector2>([tile] { return tile->get_scale(); },
                                          [tile](engine::Vector2 s) { tile->set_scale(s); },
                                          engine::Vector2{1, 1}, 0.15)
        .set_delay(delay)
        .set_trans(engine::Transition::Back)
        .set_ease(engine::Ease::Out);
  }
  if (!any) co_return;
  // Leaves the tweens time to end: a tile in row 7, column 7 is done after 0.364 + 0.15 = 0.514 s.
  co_await engine::timer(*tree, GAMEOVER_FILL_TAIL, true, true);
  // By now fill_ may hold the tiles of another result, which must not be snapped to their end
  // state.
  if (serial != view_.result_serial()) co_return;
  for (engine::Control* tile : fill_) {
    tile->set_scale({1, 1});
    tile->set_modulate({1, 1, 1, 1});
  }
}

void PlainDropFeedback::clear_gameover_fill() {
  // The list is emptied right after the tiles are queued for deletion, so no later pass reaches
  // them through it.
  for (engine::Control* tile : fill_) tile->queue_free();
  fill_.clear();
}

void PlainDropFeedback::viewport_changed() {
  place_fill_tiles();
}

void PlainDropFeedback::place_fill_tiles() {
  // The fill stays on its cells.
  const engine::Vector2 origin = view_.board_rect().position;
  // Only position is set, while the tweens change scale and alpha, so this may run in the middle
  // of the fill.
  for (engine::Control* tile : fill_) {
    const int i = tile->get_meta<int>("fill_index", 0);
    tile->set_position(origin +
                       engine::Vector2{float(i % Game::GRID_SIZE), float(i / Game::GRID_SIZE)} *
                           Game::STEP);
  }
}

}  // namespace game
