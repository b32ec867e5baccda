#include "full_board_cases.hpp"

#include <memory>

#include "engine/core/input_event.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/game.hpp"
#include "game/piece_control.hpp"
#include "play/developer_commands.hpp"
#include "play/drop_feedback.hpp"

namespace frame_bench {

namespace {

// Row r keeps its holes at columns r, r+1, ... (mod 8): as many in every column as in every row.
board::BoardMask standing_board(int cells) {
  const int holes = 8 - cells / 8;
  board::BoardMask mask = 0;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      if ((c - r + 8) % 8 >= holes) mask |= board::BoardMask{1} << (r * 8 + c);
    }
  }
  return mask;
}

void push_input(game::Game& g, std::unique_ptr<engine::InputEvent> event) {
  if (engine::SceneTree* tree = g.get_tree()) tree->push_input(std::move(event));
}

void press(game::Game& g, engine::Vector2 logical) {
  auto event = std::make_unique<engine::InputEventMouseButton>();
  event->position = g._to_viewport(logical);
  event->button_index = engine::MouseButton::Left;
  event->pressed = true;
  push_input(g, std::move(event));
}

void move_to(game::Game& g, engine::Vector2 logical) {
  auto event = std::make_unique<engine::InputEventMouseMotion>();
  event->position = g._to_viewport(logical);
  push_input(g, std::move(event));
}

// The pointer's path over the board: along the rows one after another, a cell every 8 frames,
// then back, so the held piece passes over every place.
engine::Vector2 sweep_point(const game::Game& g, std::uint64_t step) {
  const std::uint64_t along = step % 128;
  const int cell = int(along < 64 ? along : 127 - along);
  const int r = cell / 8, c = r % 2 == 0 ? cell % 8 : 7 - cell % 8;
  return g.board_container()->get_position() +
         engine::Vector2{float(c) + 0.5f, float(r) + 0.5f} * game::Game::STEP;
}

// A drop's answer on the middle four cells, no line cleared.
void shock(game::Game& g, int look) {
  static const std::vector<int> placed{27, 28, 35, 36}, cleared;
  play::DropFeedback& drop = g.components().drop_feedback.get();
  drop.placement_impact(placed, cleared, true);
  drop.placement_juice({placed, cleared, 0, g.board_look().accent, look, false});
}

}  // namespace

FrameCase full_board_case(std::string name, int look, int cells, BoardMotion motion) {
  FrameCase out{std::move(name), look, {}};
  out.hold_moves = true;
  const board::BoardMask wanted = standing_board(cells);
  out.each_frame = [wanted, motion, look, held = false, lift = 0.0f](game::Game& g,
                                                                     std::uint64_t frame) mutable {
    if (!held && g.board_mask() != wanted && !g.is_placement_animating()) {
      auto& developer =
          dynamic_cast<play::DeveloperCommands&>(const_cast<play::PlayView&>(g.play_view()));
      developer.set_board(wanted, true);
    }
    if (motion == BoardMotion::Shock && frame % 60 == 0) shock(g, look);
    if (motion != BoardMotion::Drag) return;
    if (!held) {
      const game::PieceControl* piece = g.tray_piece(0);
      if (piece == nullptr || g.is_shell_busy()) return;
      press(g, g._tray_position(0, *piece) + piece->get_pivot_offset());
      lift = g._drag_lift_for(*piece);
      held = true;
      return;
    }
    // The piece rides above the pointer: the pointer goes below the place it is held over.
    const float t = float(frame % 8) / 8.0f;
    const engine::Vector2 from = sweep_point(g, frame / 8), to = sweep_point(g, frame / 8 + 1);
    move_to(g, from + (to - from) * t + engine::Vector2{0, lift});
  };
  return out;
}

}  // namespace frame_bench
