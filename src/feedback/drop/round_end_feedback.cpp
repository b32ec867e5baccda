// The round's end: the pieces left in the tray turn grey, shrink a little and shake, and after
// a pause the game-over fill covers every empty cell with a tile, row by row, before the result
// is shown. The fill ignores reduced motion: it is the round's closing picture.

#include "engine/core/scene_tree.hpp"
#include "engine/time/awaiters.hpp"
#include "engine/time/tween.hpp"
#include "feedback/drop/drop_feedback_component.hpp"
#include "feedback/gameover_fill_plan.hpp"
#include "game/tiles/board_tile.hpp"

namespace feedback {

namespace {

// Alpha 0.60 belongs to the look: the tween below takes the piece's whole modulate here, so it
// turns translucent as well as grey.
constexpr engine::Color kTrayGrey{0.52f, 0.52f, 0.52f, 0.60f};
constexpr double kTrayGreyTime = 0.16;
constexpr const char* kFillIndex = "fill_index";

}  // namespace

// Each slot is put into a known resting pose first and animated second, so a piece caught in the
// middle of its entry pop starts from the scale it was heading for. Empty slots are skipped.
void DropFeedbackComponent::finish_tray_feedback() {
  const engine::Color outline = view_.board_look().muted.lightened(0.15f);
  for (int slot = 0; slot < int(entry_tweens_.size()); ++slot) {
    engine::Control* piece = view_.tray_piece_node(slot);
    if (piece == nullptr) continue;
    // A refill's pop still running ends at its resting scale.
    const float rest = entry_tweens_[std::size_t(slot)] ? entry_scales_[std::size_t(slot)]
                                                        : piece->get_scale().x;
    stop_tray_entry(slot);
    piece->set_scale({rest, rest});
    for (engine::Node* child : piece->get_children()) {
      if (auto* tile = dynamic_cast<game::BoardTile*>(child)) {
        tile->outline_style().border_color = outline;
        tile->outline()->queue_redraw();
      }
    }
    // Outside the tree no tween is made: such a piece has its resting scale and muted outline but
    // gets neither the grey nor the shake.
    if (!piece->is_inside_tree()) continue;
    auto grey = engine::create_tween(*piece);
    // Colour and scale run together in this tween. The shake needs its own tween because its three
    // moves follow one another, 0.05 + 0.06 + 0.08 = 0.19 s, slightly longer than the 0.16 s of
    // the grey.
    grey->set_parallel(true);
    grey->tween_property<engine::Color>([piece] { return piece->get_modulate(); },
                                        [piece](engine::Color c) { piece->set_modulate(c); },
                                        kTrayGrey, kTrayGreyTime);
    grey->tween_property<Vector2>([piece] { return piece->get_scale(); },
                                  [piece](Vector2 s) { piece->set_scale(s); },
                                  Vector2{rest * 0.96f, rest * 0.96f}, kTrayGreyTime);
    // Taken before the shake starts, since the last move has to return to exactly this x.
    const float x = piece->get_position().x;
    const auto get_x = [piece] { return piece->get_position().x; };
    const auto set_x = [piece](float v) { piece->set_position({v, piece->get_position().y}); };
    auto shake = engine::create_tween(*piece);
    shake->tween_property<float>(get_x, set_x, x + 5.0f, 0.05);
    shake->tween_property<float>(get_x, set_x, x - 4.0f, 0.06);
    shake->tween_property<float>(get_x, set_x, x, 0.08);
  }
}

// A coroutine that gives up control at two timers. The serial noted before the first is compared
// after each of them, so a fill whose result has been replaced stops without touching the tiles.
engine::Task<> DropFeedbackComponent::animate_gameover_fill() {
  // 1. The game has ended the start intro already.
  components_.sound.get().drop_queued_round_sound();
  components_.combo_energy.get().sync_combo_lights();
  components_.combo_feedback.get().hide_combo_popup();
  const int serial = view_.result_serial();
  engine::SceneTree* tree = host_.get_tree();
  if (tree == nullptr) co_return;
  // 2.
  co_await engine::timer(*tree, GAMEOVER_FILL_WAIT, true, true);
  if (serial != view_.result_serial() || !view_.is_result_pending()) co_return;
  // 3.
  components_.sound.get().queue_game_over();
  // 4 and 5.
  const themes::BoardLook& look = view_.board_look();
  const std::vector<FillTile> plan = gameover_fill_plan(view_.board_mask(), int(look.palette.size()));
  // The game-over sound is queued by now, so a board without cells to fill still gets it.
  if (plan.empty()) co_return;  // 6.
  const game::TileLook tile_look = game::TileLook::from(look, view_.look_id());
  if (fill_tween_) fill_tween_->kill();
  fill_tween_ = engine::create_tween(host_);
  fill_tween_->set_parallel(true);
  // With the pause mode below, this keeps the fill moving while game time is slowed or the tree is
  // paused.
  fill_tween_->set_ignore_time_scale(true);
  fill_tween_->set_pause_mode(engine::TweenPauseMode::Process);
  for (const FillTile& f : plan) {
    const engine::Color color =
        look.palette.size() > 0 ? look.palette[f.palette_index] : engine::Color{1, 1, 1, 1};
    game::BoardTile* tile = ghosts_.take(color, tile_look);
    tile->set_position(view_.cell_center(f.cell) - Vector2{36, 36});
    tile->set_scale({GAMEOVER_FILL_START_SCALE, GAMEOVER_FILL_START_SCALE});
    // Tiles are placed and shown at once but wait for their delay, so they must start fully
    // transparent.
    tile->set_modulate({1, 1, 1, 0});
    // The cell travels with the tile so that place_fill_tiles can find its position again after a
    // relayout.
    tile->set_meta(kFillIndex, f.cell);
    tile->show();
    fill_.push_back(tile);
    // The tween's callbacks can outlive a tile, so they hold weak references and skip one that is
    // gone.
    const engine::WeakRef<game::BoardTile> weak(tile);
    fill_tween_
        ->tween_method<float>(
            [weak](float a) {
              if (game::BoardTile* t = weak.get()) t->set_modulate({1, 1, 1, a});
            },
            0.0f, 1.0f, GAMEOVER_FILL_FADE)
        .set_delay(f.delay);
    // Back with Out overshoots full size before settling on it.
    fill_tween_
        ->tween_method<Vector2>(
            [weak](Vector2 s) {
              if (game::BoardTile* t = weak.get()) t->set_scale(s);
            },
            {GAMEOVER_FILL_START_SCALE, GAMEOVER_FILL_START_SCALE}, Vector2{1, 1},
            GAMEOVER_FILL_GROW)
        .set_delay(f.delay)
        .set_trans(engine::Transition::Back)
        .set_ease(engine::Ease::Out);
  }
  // 7.
  co_await engine::timer(*tree, GAMEOVER_FILL_TAIL, true, true);
  if (serial != view_.result_serial()) co_return;
  // 8.
  if (fill_tween_) fill_tween_->kill();
  // Killing the tween can leave tiles part way, so the finished pose is set by hand.
  for (const engine::WeakRef<game::BoardTile>& weak : fill_) {
    if (game::BoardTile* tile = weak.get()) {
      tile->set_scale({1, 1});
      tile->set_modulate({1, 1, 1, 1});
    }
  }
}

// The tween goes first, or its callbacks could still fade and scale tiles already handed back to
// ghosts_. The cell mark is removed before release so that it doesn't stay on a tile taken for
// something else.
void DropFeedbackComponent::clear_gameover_fill() {
  if (fill_tween_) {
    fill_tween_->kill();
    fill_tween_.reset();
  }
  for (const engine::WeakRef<game::BoardTile>& weak : fill_) {
    if (game::BoardTile* tile = weak.get()) {
      tile->remove_meta(kFillIndex);
      ghosts_.release(tile);
    }
  }
  fill_.clear();
}

// Safe to call during the fill, because the tween drives only scale and modulate, never position.
void DropFeedbackComponent::place_fill_tiles() {
  // The fill stays on its cells through a relayout.
  for (const engine::WeakRef<game::BoardTile>& weak : fill_) {
    game::BoardTile* tile = weak.get();
    if (tile == nullptr) continue;
    const int cell = tile->get_meta<int>(kFillIndex, 0);
    tile->set_position(view_.cell_center(cell) - Vector2{36, 36});
  }
}

}  // namespace feedback
