// The tray: filling it with a trio, its geometry (rectangle, slots, resting pose, touch targets),
// picking the piece under a finger and the colour bag.

#include <algorithm>
#include <limits>

#include "board/board_sim.hpp"
#include "engine/time/tween.hpp"
#include "game/game.hpp"
#include "game/piece_control.hpp"

namespace game {

engine::Task<> Game::_spawn_pieces() {
  // 1.
  if (generating_pieces_ || game_over_) co_return;
  // 2.
  generating_pieces_ = true;
  _debug_log("NEUES DREIERSET: beginne Generator");
  pieces_.clear();
  // 3.
  const int epoch = offer_epoch_;
  const std::int64_t started_ms = run_time_ms_;
  // 4 and 5. No offer cache yet: every trio is dealt on demand.
  if (director_moves_ > 0) ++offer_fallback_count_;
  offer_fast_ = director_moves_ > 0;
  std::vector<board::Shape> trio = _generate_solvable_trio();
  offer_fast_ = false;
  // 6.
  if (puzzle_shutdown_ || epoch != offer_epoch_) {
    generating_pieces_ = false;
    co_return;
  }
  // 7.
  offer_last_ms_ = run_time_ms_ - started_ms;
  // 8.
  if (trio.empty()) {
    generating_pieces_ = false;
    shapes_.clear();
    _check_game_over();
    co_return;
  }
  // 9.
  piece_colors_.clear();
  for (std::size_t i = 0; i < trio.size(); ++i) piece_colors_.push_back(_next_piece_color());
  // 10.
  shapes_ = trio;
  for (std::size_t i = 0; i < trio.size(); ++i) {
    auto piece = std::make_unique<PieceControl>(trio[i], piece_colors_[i], tile_look_);
    const float scale = _tray_scale_for(*piece);
    piece->set_scale({scale, scale});
    piece->set_position(_tray_position(int(i), *piece));
    pieces_.push_back(add_child(std::move(piece)));
  }
  // 11.
  generating_pieces_ = false;
  // 12.
  _animate_tray_entry();
  _debug_log("NEUES DREIERSET: fertig");
}

std::vector<board::Shape> Game::_generate_solvable_trio() {
  const board::BoardMask mask = model_.mask();
  if (trio_source_) return trio_source_(mask);
  return _stand_in_solvable_trio(mask);
}

namespace {

// Whether the shapes, placed in some order with clears in between, all fit.
bool trio_fits(board::BoardMask board, const std::vector<const board::ShapeData*>& data,
               unsigned used) {
  if (used == (1u << data.size()) - 1) return true;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (used & (1u << i)) continue;
    for (const board::Origin origin : data[i]->origin_list()) {
      if (!board::sim_can_place(board, *data[i], origin)) continue;
      const board::SimPlacement next = board::sim_place_and_clear(board, *data[i], origin);
      if (trio_fits(next.board, data, used | (1u << i))) return true;
    }
  }
  return false;
}

}  // namespace

std::vector<board::Shape> Game::_stand_in_solvable_trio(board::BoardMask mask) {
  // STAND-IN for the dealing pipeline: random dealable shapes, kept only when an exhaustive
  // search on the board mask finds an order and origins that place all three.
  const board::ShapeCatalog& catalog = board::default_shape_catalog();
  const std::vector<int> ids = catalog.dealable_ids();
  if (ids.empty()) return {};
  constexpr int kAttempts = 48;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::vector<board::Shape> trio;
    std::vector<const board::ShapeData*> data;
    for (int k = 0; k < 3; ++k) {
      const int id = ids[std::size_t(generator_rng_.randi_range(0, std::int64_t(ids.size()) - 1))];
      trio.push_back(catalog.shape(id));
    }
    for (const board::Shape& shape : trio) data.push_back(&_shape_data(shape));
    if (trio_fits(mask, data, 0)) {
      _remember_shapes(trio);
      return trio;
    }
  }
  return {};
}

engine::Color Game::_next_piece_color() {
  if (palette_bag_.empty()) {
    palette_bag_ = _palette();
    if (palette_bag_.empty()) return engine::Color::hex_rgb(0xF7B267);
    for (std::size_t i = palette_bag_.size() - 1; i >= 1; --i) {
      const auto j = std::size_t(visual_rng_.randi_range(0, std::int64_t(i)));
      std::swap(palette_bag_[i], palette_bag_[j]);
    }
  }
  const engine::Color color = palette_bag_.back();
  palette_bag_.pop_back();
  return color;
}

void Game::_remember_shapes(const std::vector<board::Shape>& batch) {
  const board::ShapeCatalog& catalog = board::default_shape_catalog();
  for (const board::Shape& shape : batch) {
    int id = -1;
    for (int i = 0; i < catalog.size(); ++i) {
      if (catalog.shape(i) == shape) {
        id = i;
        break;
      }
    }
    recent_shapes_.push_back(id);
  }
  while (int(recent_shapes_.size()) > RECENT_SHAPES_MAX)
    recent_shapes_.erase(recent_shapes_.begin());
}

void Game::_dispose_tray() {
  for (auto& tween : tray_entry_tweens_) {
    if (tween) tween->kill();
  }
  tray_entry_tweens_.clear();
  for (PieceControl* piece : pieces_) {
    if (piece != nullptr) piece->queue_free();
  }
  pieces_.clear();
  shapes_.clear();
}

void Game::_animate_tray_entry() {
  tray_entry_tweens_.assign(pieces_.size(), nullptr);
  const bool refill = director_moves_ > 0;
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    PieceControl* piece = pieces_[i];
    if (piece == nullptr) continue;
    const float rest = _tray_scale_for(*piece);
    piece->set_scale({rest, rest});
    piece->set_opacity(1.0f);
    if (records_.setting_reduced_motion) continue;
    auto tween = engine::create_tween(*piece);
    const float from = refill ? 0.90f : 0.66f;
    const double duration = refill ? 0.10 : 0.24;
    const double delay = refill ? 0.0 : double(i) * 0.035;
    piece->set_scale({rest * from, rest * from});
    if (!refill) piece->set_opacity(0.0f);
    tween->set_parallel(true);
    tween
        ->tween_property<engine::Vector2>([piece] { return piece->get_scale(); },
                                          [piece](engine::Vector2 s) { piece->set_scale(s); },
                                          engine::Vector2{rest, rest}, duration)
        .set_delay(delay)
        .set_trans(engine::Transition::Back)
        .set_ease(engine::Ease::Out);
    if (!refill) {
      tween
          ->tween_property<float>([piece] { return piece->opacity(); },
                                  [piece](float a) { piece->set_opacity(a); }, 1.0f, 0.12)
          .set_delay(delay);
    }
    tray_entry_tweens_[i] = tween;
  }
}

bool Game::_tray_is_empty() const {
  return std::none_of(pieces_.begin(), pieces_.end(), [](PieceControl* p) { return p != nullptr; });
}

engine::Rect2 Game::_tray_bounds() const {
  const float width_l = logical_size_.x;
  const float height_l = logical_size_.y;
  const float spacing = std::clamp(30.0f + (height_l - 1230.0f) * 0.29f, 30.0f, 116.0f);
  const float top = _board_y() + BOARD_SIDE + spacing;
  const float height = std::min(634.0f / PLAY_TRAY_ASPECT, height_l - 105.0f - top);
  const float width = height * PLAY_TRAY_ASPECT;
  return {{(width_l - width) / 2, top}, {width, height}};
}

engine::Rect2 Game::_tray_slot(int index) const {
  const engine::Rect2 tray = _tray_bounds();
  const engine::Rect2 inner{tray.position + engine::Vector2{31, 24},
                            tray.size - engine::Vector2{62, 46}};
  const float column = inner.size.x / 3.0f;
  const engine::Rect2 slot{{inner.position.x + column * float(index), inner.position.y},
                           {column, inner.size.y}};
  return {slot.position + engine::Vector2{8, 8}, slot.size - engine::Vector2{16, 16}};
}

float Game::_tray_scale_for(const PieceControl& piece) const {
  const engine::Rect2 slot = _tray_slot(0);
  const engine::Vector2 size = piece.get_size();
  return std::min(
      {TRAY_SCALE, slot.size.x / std::max(1.0f, size.x), slot.size.y / std::max(1.0f, size.y)});
}

engine::Vector2 Game::_tray_position(int index, const PieceControl& piece) const {
  const engine::Rect2 slot = _tray_slot(index);
  return slot.position + slot.size * 0.5f - piece.get_size() * 0.5f;
}

engine::Rect2 Game::_tray_pick_rect(int index) const {
  const PieceControl* piece = tray_piece(index);
  if (piece == nullptr) return {};
  const float scale = _tray_scale_for(*piece);
  const engine::Vector2 size = piece->get_size();
  const engine::Vector2 pivot = piece->get_pivot_offset();
  const engine::Vector2 rest = _tray_position(index, *piece);
  engine::Rect2 rect{rest + pivot * (1.0f - scale), size * scale};
  const float u = _touch_units();
  const float m = std::max(144.0f, 1.2f * u);
  const engine::Vector2 centre = rect.position + rect.size * 0.5f;
  const engine::Vector2 enlarged{std::max(rect.size.x, m), std::max(rect.size.y, m)};
  rect = {centre - enlarged * 0.5f, enlarged};
  const float grow = std::max(36.0f, 0.24f * u);
  rect = {rect.position - engine::Vector2{grow, grow}, rect.size + engine::Vector2{grow, grow} * 2};
  return rect.intersection({{0, 0}, logical_size_});
}

int Game::_pick_tray_piece(engine::Vector2 pointer) const {
  // 1. Never through the board.
  const engine::Vector2 board_pos = board_ != nullptr ? board_->get_position() : _board_origin();
  if (engine::Rect2(board_pos, {BOARD_SIDE, BOARD_SIDE}).has_point(pointer)) return -1;
  // 2. Only the visible gear button itself is excluded.
  if (game_gear_ != nullptr && game_gear_->is_visible_in_tree() &&
      game_gear_->get_rect().has_point(pointer)) {
    return -1;
  }
  int best = -1;
  float best_d = std::numeric_limits<float>::max();
  float best_c = std::numeric_limits<float>::max();
  for (int i = 0; i < int(pieces_.size()); ++i) {
    const PieceControl* piece = pieces_[std::size_t(i)];
    if (piece == nullptr || !piece->is_visible()) continue;
    if (!_tray_pick_rect(i).has_point(pointer)) continue;
    const float scale = _tray_scale_for(*piece);
    const engine::Vector2 rest = _tray_position(i, *piece);
    const engine::Vector2 visible_origin = rest + piece->get_pivot_offset() * (1.0f - scale);
    float d = std::numeric_limits<float>::max();
    for (const board::Cell& c : piece->shape()) {
      const engine::Vector2 cell_origin =
          visible_origin + engine::Vector2{float(c.x), float(c.y)} * (STEP * scale);
      const float side = CELL_SIZE * scale;
      const float dx =
          std::max({cell_origin.x - pointer.x, 0.0f, pointer.x - (cell_origin.x + side)});
      const float dy =
          std::max({cell_origin.y - pointer.y, 0.0f, pointer.y - (cell_origin.y + side)});
      d = std::min(d, dx * dx + dy * dy);
    }
    const engine::Vector2 centre = visible_origin + piece->get_size() * (scale * 0.5f);
    const float c = pointer.distance_squared_to(centre);
    if (best < 0 || d < best_d - 0.01f || (std::abs(d - best_d) <= 0.01f && c < best_c)) {
      best = i;
      best_d = d;
      best_c = c;
    }
  }
  return best;
}

}  // namespace game
