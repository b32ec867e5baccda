#pragma once
// What the Lumen light stage reads of play in one sync, taken from the play view by the hooks:
// the combo, the held (or landing) slot, the round and motion flags, the board's position, its
// model and cell tiles, and the tray's pieces with their colours.

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "board/board_model.hpp"
#include "engine/core/math.hpp"
#include "play/play_view.hpp"

namespace engine {
class Control;
}
namespace game {
class BoardTile;
}

namespace themes::lumen {

struct LumenPlay {
  int combo_level = 0;
  // The held piece's slot, else the slot of the piece that is landing; -1 for none.
  int held_index = -1;
  // The piece in the hand proper (-1 while none is), whether its target is a legal placement,
  // and the cells of the lines it would complete there.
  int active_piece = -1;
  bool preview_is_valid = false;
  const std::vector<int>* completion_highlight_indices = nullptr;
  // The slot let go on the Lumen look that is still landing (-1 for none) and its progress, 0
  // still lifted to 1 down.
  int landing_index = -1;
  float landing_progress = 0.0f;
  bool game_over = false;
  bool reduced_motion = false;
  // The developer's one-colour view: no piece counts as a lamp.
  bool mono_view = false;
  engine::Vector2 board_position;
  const board::BoardModel* model = nullptr;
  std::span<game::BoardTile* const> cells;
  std::array<engine::Control*, 3> pieces{};
  std::array<std::optional<engine::Color>, 3> piece_colors{};

  static LumenPlay from(const play::PlayView& view);
};

}  // namespace themes::lumen
