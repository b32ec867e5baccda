#pragma once
// What the clay view reads of the game node that owns it: the layout it lies under, the
// variant in use and the loader of the install tree. The clay game node answers it; tests
// answer it with plain values.

#include <optional>
#include <string>
#include <vector>

#include "board/board_model.hpp"
#include "engine/core/math.hpp"

namespace engine {
class CanvasItem;
class Control;
class ResourceLoader;
}  // namespace engine

namespace themes {

class ClayViewGame {
 public:
  virtual ~ClayViewGame() = default;
  // The play layout in logical units (664 wide, at least 1230 tall).
  virtual engine::Vector2 logical_size() const = 0;
  // Top-left corner of cell 0 in logical units.
  virtual engine::Vector2 board_position() const = 0;
  // Viewport units per logical unit.
  virtual float layout_scale() const = 0;
  // Horizontal scale of the game viewport's transform to the window.
  virtual float window_scale() const { return 1.0f; }
  // Size of the game's visible viewport rectangle.
  virtual engine::Vector2 visible_size() const = 0;
  // Index of the clay variant in use.
  virtual int session_clay_variant() const { return 0; }
  // The loader that preloaded the clay resources; null: the view reads the install tree itself.
  virtual engine::ResourceLoader* resource_loader() const { return nullptr; }
  // Whether the view mirrors play every frame; a view a test drives by hand does not.
  virtual bool follows_play() const { return false; }

  // --- play, as the frame sync and the clear effects read it (defaults: no round) ---
  // The game node: the squares' transforms are taken relative to it.
  virtual const engine::CanvasItem* node() const { return nullptr; }
  virtual int look_id() const { return -1; }
  virtual bool run_initialized() const { return false; }
  virtual std::string shell_mode() const { return "home"; }
  virtual bool settings_from_game() const { return false; }
  virtual bool result_pending() const { return false; }
  // The result overlay's opacity while it stands; none otherwise.
  virtual std::optional<float> end_overlay_opacity() const { return std::nullopt; }
  virtual int director_moves() const { return 0; }
  virtual bool reduced_motion() const { return false; }
  // What the combo paint and the clay heart read of the round.
  virtual int combo_level() const { return 0; }
  virtual bool shell_busy() const { return false; }
  virtual bool game_over() const { return false; }
  // Whether the developer menu or the developer theme picker is open over the round.
  virtual bool developer_open() const { return false; }
  // The flat score heart (null: none) and the score label's rectangle in layout units, with the
  // heart's beat and hit (0 to 1).
  virtual engine::Control* score_heart() const { return nullptr; }
  virtual engine::Rect2 score_label_rect() const { return {}; }
  // The tray's rectangle in layout units (no area: not known).
  virtual engine::Rect2 tray_bounds() const { return {}; }
  virtual float score_heart_beat() const { return 0.0f; }
  virtual float score_heart_hit() const { return 0.0f; }
  virtual bool occupied(int) const { return false; }
  virtual engine::Color placed_color(int) const { return {}; }
  // The board square of a cell, a tray piece and its colour, the game-over fill's squares.
  virtual engine::Control* cell_square(int) const { return nullptr; }
  virtual engine::Control* tray_piece(int) const { return nullptr; }
  virtual engine::Color piece_color(int) const { return {}; }
  virtual std::vector<engine::Control*> gameover_fill() const { return {}; }
  // The held piece's slot (-1: none), its pickup and its drop target's cells while valid.
  virtual int active_piece() const { return -1; }
  virtual double pickup_progress() const { return 0.0; }
  virtual bool preview_is_valid() const { return false; }
  virtual std::vector<int> preview_indices() const { return {}; }
  virtual engine::Vector2 cell_center(int cell) const {
    return board_position() + engine::Vector2{float(cell % 8) * 74.0f + 36.0f, float(cell / 8) * 74.0f + 36.0f};
  }
  // Seconds before cleared cell `cell` starts to vanish (0 under reduced motion).
  virtual float clear_cell_delay(const board::ClearResult&, int) const { return 0.0f; }
  // The 2D layers the clay scene replaces, hidden on every active frame; the board frame and
  // the placement ghost come back when the view stops showing during play.
  virtual void hide_replaced_layers() {}
  virtual void show_board_frame_and_ghost() {}
};

}  // namespace themes
