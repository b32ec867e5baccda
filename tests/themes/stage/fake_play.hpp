/*
 * Lets stage layers run against a scene built by hand. FakePlay creates the nodes under one host
 * in its tree and leaves plain pointers to them in its FakeView, and `context()` hands that view
 * out with the command fakes and the host. A test then changes the view's public fields between
 * syncs, and a layer sees the new values the next time it asks. Advancing the tree and syncing a
 * layer are separate steps, and the test chooses their order.
 */
#pragma once
// A play screen without the game node, for the stage layers' own rules: a view whose every
// answer is a field the test sets, commands that only record, and a host node in a headless
// scene tree with a board, a frame, the heads-up labels and three tray pieces.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/render/control.hpp"
#include "engine/render/label.hpp"
#include "play/components.hpp"
#include "play/play_context.hpp"
#include "stub_play.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace themes::testing {

class FakeView final : public play::testing::StubPlayView {
 public:
  const board::BoardModel& model() const override { return model_; }
  board::BoardMask board_mask() const override { return model_.mask(); }
  const std::vector<int>& completion_highlight_indices() const override { return highlight_; }
  play::BoardNodes board_nodes() const override { return {board, frame, cells}; }
  engine::Control* tray_piece_node(int slot) const override {
    return slot >= 0 && slot < int(pieces.size()) ? pieces[std::size_t(slot)] : nullptr;
  }
  // The slot is checked against `pieces` alone, so `rest_tops` needs at least as many entries as
  // `pieces`.
  std::optional<float> tray_piece_rest_top(int slot) const override {
    if (tray_piece_node(slot) == nullptr) return std::nullopt;
    return rest_tops[std::size_t(slot)];
  }
  play::HudNodes hud_nodes() const override { return hud; }
  engine::Rect2 tray_bounds() const override { return tray; }
  engine::Rect2 board_rect() const override { return {board_origin, {590, 590}}; }
  // Cells run row by row, eight to a row, 74 units apart, with the centre 36 units in. With the
  // default origin (37, 300), index 10 is column 2, row 1: (37 + 148 + 36, 300 + 74 + 36) = (221,
  // 410).
  engine::Vector2 cell_center(int index) const override {
    return board_origin + engine::Vector2(float(index % 8), float(index / 8)) * 74 +
           engine::Vector2(36, 36);
  }
  float layout_scale() const override { return scale; }
  engine::Vector2 logical_size() const override { return logical; }
  engine::Rect2 safe_view_rect() const override { return {{0, 0}, viewport}; }
  std::optional<engine::Vector2> screen_point(engine::Vector2 logical_point) const override {
    // An empty viewport has no answer; dividing by it would give infinities or NaN.
    if (viewport.x <= 0 || viewport.y <= 0) return std::nullopt;
    // The result is a fraction of the viewport, not pixels. With host (20, 10), scale 0.9 and
    // viewport 664 by 1230, the point (300, 900) lands at (290 / 664, 820 / 1230), about (0.437,
    // 0.667).
    return (host_position + logical_point * scale) / viewport;
  }
  int look_id() const override { return look; }
  const BoardLook& board_look() const override { return record; }
  ScreenColors screen_colors() const override { return colors; }
  int pencil_style() const override { return pen; }
  int combo_level() const override { return combo; }
  // Shares `combo` with the current level, so the two cannot differ in a test.
  int max_combo() const override { return combo; }
  int director_moves() const override { return moves; }
  int last_reward_move() const override { return last_reward; }
  const std::vector<board::Shape>& tray_shapes() const override { return shapes; }
  // Filled follows the piece nodes, not `shapes`: a null entry in `pieces` empties its slot.
  bool tray_slot_filled(int slot) const override { return tray_piece_node(slot) != nullptr; }
  play::HeldPiece held_piece() const override { return held; }
  const std::string& shell_mode() const override { return mode; }
  bool is_game_over() const override { return game_over; }
  bool is_settings_from_game() const override { return settings_from_game; }
  int result_serial() const override { return serial; }
  bool reduced_motion() const override { return reduced; }

  // The board as a test lays it out.
  board::BoardModel& board_model() { return model_; }
  // The cells a held piece would complete.
  void set_highlight(std::vector<int> cells) { highlight_ = std::move(cells); }

  // The view of a look: its displayed record and its colours, settled.
  void show_look(int id) {
    look = id;
    // A negative id takes the default record; any other id indexes BOARD_LOOKS and must lie within
    // it.
    record = id < 0 ? DEFAULT_BOARD_LOOK : ThemeCatalog::resolve(id, BOARD_LOOKS[std::size_t(id)]);
    // Filled by position and copied, so a later change to `record` leaves the colours as they
    // were.
    colors = {record.empty, record.top, record.bottom, record.frame,
              record.edge,  record.ink, record.muted,  record.accent};
  }

  // The node pointers here own nothing; the scene tree holds the nodes.
  engine::Control* board = nullptr;
  engine::Control* frame = nullptr;
  std::span<game::BoardTile* const> cells;  // none unless a test makes tiles
  play::HudNodes hud;
  std::vector<engine::Control*> pieces;
  std::vector<float> rest_tops{1000, 1000, 1000};
  std::vector<board::Shape> shapes{3};
  // FakePlay places the board node from this once, at construction. A later change moves
  // `board_rect()` and `cell_center()` but not the node.
  engine::Vector2 board_origin{37, 300};
  engine::Rect2 tray;
  engine::Vector2 logical{664, 1230};
  // Separate from the tree's own viewport size; a test that resizes the window sets both.
  engine::Vector2 viewport{664, 1230};
  // Enters only `screen_point()`; the host node itself does not move.
  engine::Vector2 host_position;  // where the host node sits on screen
  float scale = 1.0f;
  int look = 0;
  BoardLook record = BOARD_LOOKS[0];
  ScreenColors colors;
  int pen = 1;
  int combo = 0;
  int moves = 0;
  int last_reward = -1;
  int serial = 1;
  play::HeldPiece held;
  std::string mode = "home";
  bool game_over = false;
  bool settings_from_game = false;
  bool reduced = false;

 private:
  board::BoardModel model_;
  std::vector<int> highlight_;
};

class FakeLooks final : public play::LookCommands {
 public:
  // Records the request without changing the view's look; the last argument is dropped.
  void switch_look(int look_id, bool animate, bool count_change, int) override {
    switches.push_back({look_id, animate, count_change});
  }
  int draw_next_look() override { return next; }
  struct Switch {
    int look;
    bool animate;
    bool count_change;
  };
  std::vector<Switch> switches;
  int next = 4;
};

using NoShell = play::testing::NullShellCommands;

using NoSettings = play::testing::NullSettingsCommands;

// The host with its nodes in a headless tree; `context()` is what the game hands a component.
class FakePlay {
 public:
  FakePlay() {
    tree.set_headless(true);
    tree.set_viewport_size({664, 1230});
    host = tree.get_root()->add_child(std::make_unique<engine::Control>("Game"));
    view.board = host->add_child(std::make_unique<engine::Control>("Board"));
    view.board->set_position(view.board_origin);
    view.frame = host->add_child(std::make_unique<engine::Control>("BoardFrame"));
    view.frame->set_size({610, 610});
    view.hud.score_label = host->add_child(std::make_unique<engine::Label>("0"));
    view.hud.best_group = host->add_child(std::make_unique<engine::Control>("BestRecord"));
    view.hud.multiplier_badge = host->add_child(std::make_unique<engine::Label>("x2"));
    view.hud.gear = host->add_child(std::make_unique<engine::Control>("SettingsGear"));
    view.hud.gear->set_size({64, 64});
    view.hud.gear->add_child(std::make_unique<engine::Control>("SculptedGlyph"));
    for (int i = 0; i < 3; ++i) {
      view.pieces.push_back(host->add_child(std::make_unique<engine::Control>("Piece")));
    }
    view.show_look(0);
  }
  play::PlayContext context() { return {view, shell, looks, settings, components, *host}; }
  // Each of the n frames takes the full `delta`, so `frames(10, 0.1)` advances one second.
  void frames(int n, double delta = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) tree.process_frame(delta);
  }

  // Declared first and so destroyed last: the nodes outlive the view and the components below.
  engine::SceneTree tree;
  engine::Control* host = nullptr;
  FakeView view;
  FakeLooks looks;
  NoShell shell;
  NoSettings settings;
  play::Components components;
};

}  // namespace themes::testing
