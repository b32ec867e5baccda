/*
 * Forwards the clay view's questions to the play screen's view at the moment they are asked, so
 * the answers follow the live round and nothing here needs syncing or resetting. Two optional
 * pointers decide how much is answered: the game node switches on following play, and the
 * components supply the developer tools and the score heart. Layout and round queries need `view_`
 * alone.
 */
#pragma once
// The clay view's owner answered from the play screen's read-only view: the layout, the board's
// place and the scale as the game lays them out now, and the round as the frame sync mirrors it.

#include "engine/render/canvas_item.hpp"
#include "feedback/clear_animation.hpp"
#include "play/components.hpp"
#include "play/play_view.hpp"
#include "themes/zudev/view/clay_view_game.hpp"

namespace themes {

// The window scale and the clay variant are not overridden, so they keep the base answers of 1 and
// 0.
class PlayClayViewGame final : public ClayViewGame {
 public:
  // The arguments are held by reference or raw pointer and not owned, so whatever is passed must
  // outlive this object.
  explicit PlayClayViewGame(const play::PlayView& view, engine::ResourceLoader* loader = nullptr,
                            const engine::CanvasItem* game_node = nullptr,
                            const play::Components* components = nullptr)
      : view_(view), loader_(loader), node_(game_node), components_(components) {}

  engine::Vector2 logical_size() const override { return view_.logical_size(); }
  engine::Vector2 board_position() const override { return view_.board_rect().position; }
  float layout_scale() const override { return view_.layout_scale(); }
  // The visible viewport as the game lays itself out in it (its safe area, which is the whole
  // window on desktops).
  engine::Vector2 visible_size() const override { return view_.safe_view_rect().size; }
  engine::ResourceLoader* resource_loader() const override { return loader_; }

  // The node doubles as the switch: built without one, the view does not mirror play by itself and
  // must be driven by hand.
  bool follows_play() const override { return node_ != nullptr; }
  const engine::CanvasItem* node() const override { return node_; }
  int look_id() const override { return view_.look_id(); }
  bool run_initialized() const override { return view_.is_run_initialized(); }
  std::string shell_mode() const override { return view_.shell_mode(); }
  bool settings_from_game() const override { return view_.is_settings_from_game(); }
  bool result_pending() const override { return view_.is_result_pending(); }
  int director_moves() const override { return view_.director_moves(); }
  bool reduced_motion() const override { return view_.reduced_motion(); }
  int combo_level() const override { return view_.combo_level(); }
  bool shell_busy() const override { return view_.is_shell_busy(); }
  bool game_over() const override { return view_.is_game_over(); }
  // The developer tools' own answer; without the game's components nothing is open.
  bool developer_open() const override {
    return components_ != nullptr && components_->developer_tools.get().is_open();
  }
  engine::Control* score_heart() const override;
  engine::Rect2 score_label_rect() const override;
  engine::Rect2 tray_bounds() const override { return view_.tray_bounds(); }
  float score_heart_beat() const override;
  float score_heart_hit() const override;
  // `cell` must be a valid board index, because it goes straight into the array; a -1 would turn
  // into a huge index through the cast to size_t.
  bool occupied(int cell) const override { return view_.model().occupied[std::size_t(cell)]; }
  engine::Color placed_color(int cell) const override {
    return view_.model().placed_colors[std::size_t(cell)];
  }
  engine::Control* cell_square(int cell) const override;
  engine::Control* tray_piece(int slot) const override { return view_.tray_piece_node(slot); }
  engine::Color piece_color(int slot) const override {
    // A slot that reports no colour reads as opaque white, so the caller always gets a usable
    // colour.
    return view_.tray_piece_color(slot).value_or(engine::Color(1, 1, 1, 1));
  }
  // This getter and the next two each fetch the held piece anew, so their answers belong together
  // only while the held piece stays the same between the calls.
  int active_piece() const override { return view_.held_piece().slot; }
  double pickup_progress() const override { return view_.held_piece().pickup_progress; }
  bool preview_is_valid() const override { return view_.held_piece().target_valid; }
  std::vector<int> preview_indices() const override;
  engine::Vector2 cell_center(int cell) const override { return view_.cell_center(cell); }
  float clear_cell_delay(const board::ClearResult& result, int cell) const override {
    // The reduced motion setting is read on each call, so a change applies to the next delay asked
    // for.
    return feedback::clear_cell_delay(result, cell, view_.reduced_motion());
  }
  void hide_replaced_layers() override;
  void show_board_frame_and_ghost() override;

 private:
  const play::PlayView& view_;
  engine::ResourceLoader* loader_;
  const engine::CanvasItem* node_;
  const play::Components* components_;
};

}  // namespace themes
