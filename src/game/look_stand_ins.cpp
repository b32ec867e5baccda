/*
 * Draws a two-colour gradient behind the game and 64 wells under the board's tiles, and switches
 * to the next look when the board is cleared. The layers object builds both controls, gives them
 * to the scene tree and keeps plain pointers to them. Colours are pushed in: apply_look_colors
 * feeds the backdrop, board_recolored the wells. Both controls compare new colours with those they
 * hold and queue a redraw only on a change, so repeated calls with the same colours cost little.
 */
#include "game/look_stand_ins.hpp"

#include <memory>

namespace game {

namespace {
constexpr float kCell = 72.0f;
// One cell of 72 plus a gap of 2.
constexpr float kStep = 74.0f;
constexpr float kWellRadius = 9.0f;
constexpr int kBackdropZ = -20;
constexpr float kPortraitWidth = 664.0f;
constexpr float kPortraitHeight = 1230.0f;
// The backdrop reaches well past the logical layout, so letterbox bands show it too.
constexpr float kBackdropReach = 3000.0f;
}  // namespace

LookStandInBackdrop::LookStandInBackdrop() : engine::Control("StandInBackdrop") {
  set_mouse_filter(engine::MouseFilter::Ignore);
}

void LookStandInBackdrop::set_tints(engine::Color top, engine::Color bottom) {
  if (top == top_ && bottom == bottom_) return;
  top_ = top;
  bottom_ = bottom;
  queue_redraw();
}

void LookStandInBackdrop::_draw() {
  const engine::Vector2 s = get_size();
  const std::array<engine::Vector2, 4> points{engine::Vector2{0, 0}, engine::Vector2{s.x, 0}, s,
                                              engine::Vector2{0, s.y}};
  // Same order as the points, clockwise from the top left: the upper two corners take the top
  // tint, the lower two the bottom tint, and the polygon blends between them.
  const std::array<engine::Color, 4> colors{top_, top_, bottom_, bottom_};
  draw_polygon(points, colors);
}

bool look_leaves_empty_cells_to_layers(const TileLook& look) {
  return has_textured_board(look) || look.glass || look.clay || look.butter || look.lux > 0;
}

LookStandInStage::LookStandInStage() : engine::Control("StandInStage") {
  set_mouse_filter(engine::MouseFilter::Ignore);
  // Eight steps less the gap after the last cell: 8 x 74 - 2 = 590 a side.
  set_size({8 * kStep - 2.0f, 8 * kStep - 2.0f});
}

void LookStandInStage::sync(const TileLook& look, const CellShading& cells) {
  const bool needed = look_leaves_empty_cells_to_layers(look);
  if (is_visible() != needed) set_visible(needed);
  // While hidden, the wells keep the colours of their last sync; the next look that needs them is
  // compared against those.
  if (!needed) return;
  std::array<engine::Color, 64> next{};
  for (int i = 0; i < 64; ++i) {
    // During a look wave each cell has its own blend, chosen by its index; from progress 1 on they
    // all share the one empty colour.
    next[std::size_t(i)] =
        cells.look_wave_progress < 1.0f
            ? look_wave_color(cells.look_wave_from, cells.look_wave_to, cells.look_wave_progress, i)
            : cells.empty_color;
  }
  if (next == wells_) return;
  wells_ = next;
  queue_redraw();
}

void LookStandInStage::_draw() {
  const std::array<float, 4> radii{kWellRadius, kWellRadius, kWellRadius, kWellRadius};
  for (int i = 0; i < 64; ++i) {
    // Cells run row by row: index 19 is column 3, row 2, so its well starts at (222, 148).
    const engine::Vector2 at{float(i % 8) * kStep, float(i / 8) * kStep};
    draw_rounded_rect(engine::Rect2(at, {kCell, kCell}), radii, wells_[std::size_t(i)]);
  }
}

LookStandInLayers::LookStandInLayers(const play::PlayContext& context, engine::Color top,
                                     engine::Color bottom)
    : looks_(context.looks) {
  auto backdrop = std::make_unique<LookStandInBackdrop>();
  backdrop->set_z_index(kBackdropZ);
  backdrop->set_position({-kBackdropReach, -kBackdropReach});
  // The reach is added on both sides, giving 6664 by 7230 units, and the position is shifted by
  // one reach to keep the portrait area in the middle.
  backdrop->set_size({kPortraitWidth + 2 * kBackdropReach, kPortraitHeight + 2 * kBackdropReach});
  backdrop->set_tints(top, bottom);
  backdrop_ = context.host.add_child(std::move(backdrop));
  // Without a board node wells_ stays null, and board_recolored then does nothing.
  if (engine::Control* board = context.view.board_nodes().board) {
    // Drawn before the slots, so the wells lie under the tiles and move with the board.
    wells_ = board->add_child(std::make_unique<LookStandInStage>());
    board->move_child(wells_, 0);
  }
}

void LookStandInLayers::board_recolored(const TileLook& look, const CellShading& cells) {
  if (wells_ != nullptr) wells_->sync(look, cells);
}

void LookStandInLayers::apply_look_colors(const themes::ScreenColors& colors,
                                          const themes::FrameStyle&, const themes::BoardLook&,
                                          float) {
  if (backdrop_ != nullptr) backdrop_->set_tints(colors.top, colors.bottom);
}

void LookStandInLayers::board_cleared(const play::BoardCleared&) {
  looks_.switch_look(looks_.draw_next_look());
}

}  // namespace game
