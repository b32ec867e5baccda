/*
 * Wires a real DropFeedbackComponent to recording doubles, so a test can drive it and read what it
 * asked for. A test sets fields on the view, calls the component through drop, steps time with
 * frames, then inspects the vectors and counters of stage, sound and haptics. The view is read
 * live, so a field changed after construction affects the next call. Positions share one grid: 8
 * by 8 cells of 72 units at a pitch of 74, counted row by row from board_origin.
 */
#pragma once
// The drop feedback without the game node: a view whose every answer is a field the test sets
// (the board model included), recording stage, sound and haptics seams, cell commands that
// keep the amounts, and a host in a headless scene tree with a board of 64 tiles and three
// tray pieces. The component under test is made on the host like the game makes it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/render/control.hpp"
#include "engine/render/shader_material.hpp"
#include "feedback/drop/drop_feedback_component.hpp"
#include "game/tiles/board_tile.hpp"
#include "play/components.hpp"
#include "play/play_context.hpp"
#include "stub_play.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace feedback::testing {

class FakeView final : public play::testing::StubPlayView {
 public:
  const board::BoardModel& model() const override { return model_; }
  board::BoardMask board_mask() const override { return model_.mask(); }
  play::BoardNodes board_nodes() const override { return {board, nullptr, cells}; }
  // A slot outside the list gives null instead of reading past it, and tray_slot_filled relies on
  // that to report such a slot as empty.
  engine::Control* tray_piece_node(int slot) const override {
    return slot >= 0 && slot < int(pieces.size()) ? pieces[std::size_t(slot)] : nullptr;
  }
  // Eight cells at a pitch of 74, less the last gap of 2, make 8 x 74 - 2 = 590.
  engine::Rect2 board_rect() const override { return {board_origin, {590, 590}}; }
  // The index splits into column (index % 8) and row (index / 8), and 36 is half a cell. Cell 27
  // is column 3, row 3: (37 + 222 + 36, 300 + 222 + 36) = (295, 558).
  engine::Vector2 cell_center(int index) const override {
    return board_origin + engine::Vector2(float(index % 8), float(index / 8)) * 74 +
           engine::Vector2(36, 36);
  }
  engine::Vector2 logical_size() const override { return {664, 1230}; }
  engine::Rect2 safe_view_rect() const override { return {{0, 0}, {664, 1230}}; }
  // Scales to fractions of the logical size, so (332, 615) becomes (0.5, 0.5). The optional is
  // filled for points off the screen too.
  std::optional<engine::Vector2> screen_point(engine::Vector2 p) const override {
    return p / engine::Vector2{664, 1230};
  }
  int look_id() const override { return look; }
  const themes::BoardLook& board_look() const override { return record; }
  int pencil_style() const override { return 1; }
  int combo_level() const override { return combo; }
  int moves_without_clear() const override { return gap; }
  // Follows the current combo, so a test can't set a higher past maximum apart from it.
  int max_combo() const override { return combo; }
  int director_moves() const override { return moves; }
  int feedback_last_lines() const override { return last_lines; }
  const std::vector<board::Shape>& tray_shapes() const override { return shapes_; }
  bool tray_slot_filled(int slot) const override { return tray_piece_node(slot) != nullptr; }
  const std::string& shell_mode() const override { return mode; }
  bool is_result_pending() const override { return result_pending; }
  int result_serial() const override { return serial; }
  bool reduced_motion() const override { return reduced; }

  // Sets look and record together; assigning look alone would leave board_look answering for the
  // previous one. A negative id takes the default look, while any other must be a valid index into
  // BOARD_LOOKS. Tiles already made are not restyled here.
  void show_look(int id) {
    look = id;
    record = id < 0 ? themes::DEFAULT_BOARD_LOOK
                    : themes::ThemeCatalog::resolve(id, themes::BOARD_LOOKS[std::size_t(id)]);
  }
  // Cells filled in `color` (the model keeps the colour of a cleared cell).
  void fill(const std::vector<int>& indices, engine::Color color, bool occupied = true) {
    // The colour is written even when occupied is false, so clearing cells with a new colour also
    // replaces the one they were placed in.
    for (int i : indices) {
      model_.occupied[std::size_t(i)] = occupied;
      model_.placed_colors[std::size_t(i)] = color;
    }
  }
  void fill_all() {
    for (bool& cell : model_.occupied) cell = true;
  }

  engine::Control* board = nullptr;
  std::vector<game::BoardTile*> cells;
  std::vector<engine::Control*> pieces;
  engine::Vector2 board_origin{37, 300};
  int look = 0;
  themes::BoardLook record = themes::BOARD_LOOKS[0];
  int combo = 0;
  int gap = 4;
  int moves = 0;
  int last_lines = 0;
  int serial = 1;
  std::string mode = "play";
  bool result_pending = true;
  bool reduced = false;

 private:
  board::BoardModel model_;
  std::vector<board::Shape> shapes_{3};
};

// The stage's effect calls the drop feedback makes.
class RecordingStage final : public play::NullStageLayers {
 public:
  void queue_surface_impulse(engine::Vector2, float strength) override {
    impulses.push_back(strength);
  }
  void neon_streak(engine::Vector2, engine::Color, float length, bool, int slices) override {
    streaks.push_back({length, slices});
  }
  void neon_impact(engine::Vector2 origin, engine::Color) override { impacts.push_back(origin); }
  void floral_bloom(engine::Vector2 point, engine::Color, int lines) override {
    blooms.push_back({point, lines});
  }
  // Keeps the number of cells sprayed, not which ones.
  void clay_spray(const std::vector<int>& cells, engine::Color) override {
    sprays.push_back(int(cells.size()));
  }
  void clay_press(int cell) override { presses.push_back(cell); }
  void toybox_line_clear(const board::ClearResult& result) override {
    toybox_clears.push_back(result);
  }
  void retro_animate(const board::ClearResult& result, bool clearing) override {
    retro_animations.push_back({result, clearing});
  }
  void retro_clear_burst(engine::Vector2 origin, int combo, int lines) override {
    retro_bursts.push_back({origin, combo, lines});
  }
  void store_lumen_clear(const board::ClearResult& result) override {
    lumen_clears.push_back(result);
  }
  void toybox_placement_chips(const std::vector<int>& cells, engine::Color) override {
    toybox_chip_cells.push_back(cells);
  }
  // Counts the call and hands back no tween, so this double leaves the tile's scale and position
  // alone.
  std::shared_ptr<engine::Tween> toybox_settle(game::BoardTile&) override {
    ++toybox_settles;
    return nullptr;
  }
  void set_force_board_clear_reward(bool) override {}
  bool forces_board_clear_reward() const override { return false; }
  // A bare material per ceramic ghost, to read what the clear sets on it.
  std::shared_ptr<engine::ShaderMaterial> ceramic_ghost_glaze() override {
    // The list shares ownership with the caller, so a test can still read the material's values as
    // the ghost's animation goes on.
    return ghost_glazes.emplace_back(std::make_shared<engine::ShaderMaterial>());
  }

  struct Streak {
    float length;
    int slices;
  };
  struct RetroAnimation {
    board::ClearResult result;
    bool clearing;
  };
  struct RetroBurst {
    engine::Vector2 origin;
    int combo;
    int lines;
  };
  std::vector<RetroAnimation> retro_animations;
  std::vector<RetroBurst> retro_bursts;
  std::vector<board::ClearResult> lumen_clears;
  struct Bloom {
    engine::Vector2 point;
    int lines;
  };
  std::vector<float> impulses;
  std::vector<Streak> streaks;
  std::vector<engine::Vector2> impacts;
  std::vector<Bloom> blooms;
  std::vector<int> sprays;
  std::vector<board::ClearResult> toybox_clears;
  std::vector<std::vector<int>> toybox_chip_cells;
  int toybox_settles = 0;
  std::vector<int> presses;
  std::vector<std::shared_ptr<engine::ShaderMaterial>> ghost_glazes;
};

class RecordingSound final : public play::NullSound {
 public:
  void create_feedback_players() override { ++player_requests; }
  void clear(const play::ClearSound& sound) override { clears.push_back(sound); }
  void queue_game_over() override { ++game_overs; }
  void drop_queued_round_sound() override { ++dropped_round_sounds; }
  bool voice_ready() const override { return true; }

  int player_requests = 0;
  int game_overs = 0;
  int dropped_round_sounds = 0;
  std::vector<play::ClearSound> clears;
};

class RecordingHaptics final : public play::Haptics {
 public:
  // Placement calls leave no trace; a test sees the explicit pulses, in milliseconds and in call
  // order.
  void placement(int, bool) override {}
  void pulse(int milliseconds) override { pulses.push_back(milliseconds); }
  std::vector<int> pulses;
};

class KeptAmounts final : public play::CellCommands {
 public:
  void set_cell_amounts(const play::CellAmounts& amounts) override {
    // Each call overwrites the one before, so calls is what tells a single update from several.
    last = amounts;
    ++calls;
  }
  play::CellAmounts last;
  int calls = 0;
};

using NoShell = play::testing::NullShellCommands;

using NoLooks = play::testing::NullLookCommands;

using NoSettings = play::testing::NullSettingsCommands;

// Owns the whole setup. The constructor builds the nodes first, then installs the seams, and makes
// the component last, when everything its context names is in place.
class FakeDropPlay {
 public:
  explicit FakeDropPlay(int look = 0) {
    tree.set_headless(true);
    // The same size as the view's logical_size, so the tree and the view agree on the screen.
    tree.set_viewport_size({664, 1230});
    host = tree.get_root()->add_child(std::make_unique<engine::Control>("Game"));
    // Must come before the tile look below, which is derived from the view's record and look id.
    view.show_look(look);
    view.board = host->add_child(std::make_unique<engine::Control>("Board"));
    view.board->set_position(view.board_origin);
    const game::TileLook tile_look = game::TileLook::from(view.record, view.look);
    for (int i = 0; i < 64; ++i) {
      auto* slot = view.board->add_child(std::make_unique<engine::Control>("Slot"));
      slot->set_position(engine::Vector2(float(i % 8), float(i / 8)) * 74);
      // Pushed in index order, so cells[i] is the tile of board cell i. The slot carries the grid
      // position, which leaves the tile's own position at (0, 0) for animations to move and reset.
      view.cells.push_back(
          slot->add_child(game::make_square({0.2f, 0.2f, 0.2f, 1}, false, tile_look)));
    }
    for (int i = 0; i < 3; ++i) {
      auto* piece = host->add_child(std::make_unique<engine::Control>("Piece"));
      // Two cells wide and one high: 2 x 74 - 2 = 146 by 72. The scale of 0.48 is the resting size
      // that the tray entry has to return to.
      piece->set_size({146, 72});
      piece->set_scale({0.48f, 0.48f});
      view.pieces.push_back(piece);
    }
    auto recording_stage = std::make_unique<RecordingStage>();
    // The raw pointer is taken before the move, which empties the unique_ptr. components then owns
    // the double, and stage stays valid as long as it is installed there.
    stage = recording_stage.get();
    components.stage.install(std::move(recording_stage));
    auto recording_sound = std::make_unique<RecordingSound>();
    sound = recording_sound.get();
    components.sound.install(std::move(recording_sound));
    auto recording_haptics = std::make_unique<RecordingHaptics>();
    haptics = recording_haptics.get();
    components.haptics.install(std::move(recording_haptics));
    drop = std::make_unique<DropFeedbackComponent>(
        play::PlayContext{view, shell, looks, settings, components, *host}, cells, 5);
  }
  // Members are destroyed after this body, in reverse order of declaration, so without it drop
  // would go first and the host's nodes would outlive it inside tree.
  ~FakeDropPlay() {
    // The host's children go before the component, as in the game.
    tree.get_root()->remove_child(host);
  }

  // Runs n separate steps of delta seconds, so frames(30) is half a second at the default rate.
  // Smaller steps let a test stop close to a boundary, such as 0.005 around the end of a ghost.
  void frames(int n, double delta = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) tree.process_frame(delta);
  }
  JuiceLayer& juice() { return *drop->juice_layer(); }

  // Declared first so that it is destroyed last, after the component and the seams.
  engine::SceneTree tree;
  engine::Node* host = nullptr;
  FakeView view;
  NoShell shell;
  NoLooks looks;
  NoSettings settings;
  play::Components components;
  KeptAmounts cells;
  RecordingStage* stage = nullptr;
  RecordingSound* sound = nullptr;
  RecordingHaptics* haptics = nullptr;
  std::unique_ptr<DropFeedbackComponent> drop;
};

}  // namespace feedback::testing
