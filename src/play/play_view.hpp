#pragma once
// What the components of the play screen read of the game: the board and its colours, where
// things are on screen, the current look, score and combo, the tray and the held piece, and the
// round flags. Looks, feedback, sound, the front end and the developer tools receive this view
// instead of the game node; what they may ask the game to do goes through the command
// interfaces beside it. Main thread only; every value is the game's current one.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/board_model.hpp"
#include "board/records.hpp"
#include "board/shape.hpp"
#include "engine/core/math.hpp"
#include "themes/catalog/look_resolver.hpp"
#include "themes/catalog/look_switch_target.hpp"
#include "themes/shared/board_look.hpp"

namespace engine {
class CanvasItem;
class Control;
class Label;
}  // namespace engine
namespace game {
class BoardTile;
class ScoreDisplay;
}  // namespace game
namespace shell {
class MinimalIcon;
}

namespace feedback {
class BoardAccent;
}

namespace play {

// The held piece; `slot` is -1 while none is held.
struct HeldPiece {
  int slot = -1;
  board::Shape shape;
  engine::Color color;
  double pickup_progress = 0.0;  // 0 at the pickup, 1 once the piece has popped up
  engine::Vector2 center;        // logical units
  board::Cell target{-1000, -1000};
  bool target_valid = false;
};

// The Lumen look's landing of a dropped piece: the slot let go on the Lumen look (-1 when none)
// and the eased progress of its landing, 0 still lifted to 1 down. While no piece is held the
// Lumen stage lights the landing slot's piece as the held one.
struct LumenLanding {
  int slot = -1;
  double progress = 0.0;
};

// The nodes a component restyles or places its layers against; never the node tree itself.
struct BoardNodes {
  engine::Control* board = nullptr;  // the grid of 64 slots, its position is the board origin
  engine::Control* frame = nullptr;  // the frame panel around the board
  std::span<game::BoardTile* const> cells;  // by board index; empty before start-up
  feedback::BoardAccent* accent = nullptr;   // the rim light around the board
};

// The heads-up nodes a look restyles; each may be null (before start-up, or before the part
// that makes it exists).
struct HudNodes {
  game::ScoreDisplay* score_display = nullptr;  // score and best labels, crown, flights
  engine::Label* score_label = nullptr;
  engine::Label* best_label = nullptr;
  engine::Control* best_group = nullptr;  // the crown and the best score
  shell::MinimalIcon* crown = nullptr;
  engine::Control* gear = nullptr;             // the in-game settings button
  engine::Label* multiplier_badge = nullptr;  // the combo caption under the score
  engine::CanvasItem* combo_number = nullptr;  // the combo popup's number and clear title
  engine::CanvasItem* line_title = nullptr;
};

class PlayView {
 public:
  virtual ~PlayView() = default;

  // --- the board ---
  // Occupancy, colours and palette slots by board index, with the presentation amounts of
  // impact and shock.
  virtual const board::BoardModel& model() const = 0;
  virtual board::BoardMask board_mask() const = 0;
  // Cells of the lines the held piece would complete at its current legal target.
  virtual const std::vector<int>& completion_highlight_indices() const = 0;
  virtual BoardNodes board_nodes() const = 0;
  // The tray piece control of a slot; null once placed or before a trio stands.
  virtual engine::Control* tray_piece_node(int slot) const = 0;
  // The top edge of a tray piece's resting place in its slot; nullopt without a piece there.
  virtual std::optional<float> tray_piece_rest_top(int slot) const = 0;
  virtual HudNodes hud_nodes() const = 0;

  // --- where things are, in logical units ---
  virtual engine::Rect2 board_rect() const = 0;
  virtual engine::Vector2 cell_center(int index) const = 0;
  // Where the combo popup rests and every plain feedback word starts.
  virtual engine::Vector2 combo_popup_origin() const = 0;
  virtual engine::Rect2 tray_bounds() const = 0;
  virtual float layout_scale() const = 0;
  virtual engine::Vector2 logical_size() const = 0;
  virtual engine::Vector2 layout_origin() const = 0;
  // The visible rectangle cut to the display's safe area, in viewport pixels.
  virtual engine::Rect2 safe_view_rect() const = 0;
  // A point of the game node's space in normalised screen coordinates (0 to 1 across the
  // visible viewport, y downward), as screen-space materials take them; nullopt while the
  // viewport has no area.
  virtual std::optional<engine::Vector2> screen_point(engine::Vector2 logical) const = 0;

  // --- the look ---
  virtual int look_id() const = 0;
  virtual const themes::BoardLook& board_look() const = 0;
  // The screen colours as a look switch blends them (backdrop tints, ink, muted, accent).
  virtual themes::ScreenColors screen_colors() const = 0;
  // The pencil look's style: 1 drawn pencil, 2 and above ballpoint.
  virtual int pencil_style() const = 0;
  // The session's Neon variant, 0 to 3; -1 while none was chosen.
  virtual int neon_variant() const { return -1; }
  // Every variant this run remembers (the developer menu's variant selector shows them).
  virtual themes::LookVariantState look_variants() const { return {}; }

  // --- score and combo ---
  virtual int score() const = 0;
  virtual int high_score() const = 0;
  virtual int round_best_before() const = 0;
  virtual int combo_level() const = 0;
  virtual int moves_without_clear() const = 0;  // the combo gap
  virtual int max_combo() const = 0;
  virtual int total_cleared_lines() const = 0;
  virtual int qualified_board_clears() const = 0;
  // Placements so far in the round; during a placement's score step, its own number.
  virtual int director_moves() const = 0;
  virtual int last_reward_move() const = 0;
  virtual int feedback_serial() const = 0;
  virtual int feedback_last_lines() const = 0;

  // --- the tray and the held piece ---
  virtual const std::vector<board::Shape>& tray_shapes() const = 0;
  virtual bool tray_slot_filled(int slot) const = 0;
  virtual HeldPiece held_piece() const = 0;
  virtual LumenLanding lumen_landing() const = 0;

  // --- round flags ---
  virtual const std::string& shell_mode() const = 0;  // "home", "loading", "play", "result"
  virtual bool is_game_over() const = 0;
  virtual bool is_shell_busy() const = 0;
  virtual bool is_settings_from_game() const = 0;
  virtual bool is_placement_animating() const = 0;
  virtual bool is_generating_pieces() const = 0;
  virtual bool is_practice_round() const = 0;  // a developer session: nothing is recorded
  virtual bool is_result_pending() const = 0;
  virtual bool app_in_foreground() const = 0;
  virtual int offer_epoch() const = 0;
  virtual int result_serial() const = 0;
  virtual int debug_move_id() const = 0;  // raised at every release, valid or not

  // --- settings and records ---
  virtual const board::Records& records() const = 0;
  virtual bool reduced_motion() const = 0;

  // --- what the clay look's 3D view mirrors ---
  // A round has reached play since start-up.
  virtual bool is_run_initialized() const { return false; }
  // The colour of the tray piece in `slot`; none when the slot is empty.
  virtual std::optional<engine::Color> tray_piece_color(int) const { return std::nullopt; }
  // The game's 2D layers that a 3D board replaces while it shows (the drag shadow, the
  // placement ghost and the stage's own): hidden by it on every frame it shows.
  virtual std::vector<engine::CanvasItem*> layers_under_3d() const { return {}; }
};

}  // namespace play
