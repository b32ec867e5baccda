// The tray: filling it with a trio, its geometry (rectangle, slots, resting pose, touch targets),
// picking the piece under a finger and the colour bag.

#include <algorithm>
#include <limits>
#include <optional>

#include "dealing/deal_pipeline.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/time/awaiters.hpp"
#include "engine/time/clock.hpp"
#include "engine/time/flow.hpp"
#include "engine/time/tween.hpp"
#include "game/game.hpp"
#include "game/piece_control.hpp"

namespace game {

// Fills the tray for the current offer epoch. It can suspend for several frames, so the epoch is
// copied at the start and compared after each wait; a fill whose round has moved on stops without
// touching the new round's tray.
engine::Task<> Game::_spawn_pieces() {
  // 1. A fill left over from an earlier round gives up on its own; it does not block this one.
  if ((tray_.generating_pieces && tray_.generating_epoch == round_.offer_epoch) || round_.game_over)
    co_return;
  // 2.
  tray_.generating_pieces = true;
  tray_.generating_epoch = round_.offer_epoch;
  _debug_log("NEUES DREIERSET: beginne Generator");
  tray_.pieces.clear();
  // 3.
  const int epoch = round_.offer_epoch;
  const std::uint64_t started_us = engine::ticks_usec();
  const std::uint64_t started_frame = get_tree()->get_frame_count();
  const double commit_to_deal_start_ms =
      offers_.drop_us > 0 ? double(engine::ticks_usec() - std::uint64_t(offers_.drop_us)) / 1000.0
                          : -1.0;
  // Must be asked after each co_await. The busy flag is dropped only while it still carries this
  // epoch, because a newer fill may have claimed it during the wait and would otherwise lose its
  // guard against a second fill.
  const auto abandoned = [this, epoch] {
    if (!offers_.shutdown && epoch == round_.offer_epoch) return false;
    if (tray_.generating_epoch == epoch) tray_.generating_pieces = false;
    return true;
  };
  dealing::DealPipeline* pipeline = deal_pipeline();
  // 4. The offer prepared while the last piece was held, or the one still being prepared.
  std::optional<dealing::PreparedOffer> offer;
  // With a trio source set, prepared offers are left alone and the trio comes from
  // _generate_solvable_trio. Otherwise the loop polls once per frame and ends with an offer, or
  // without one as soon as the pipeline no longer asks to wait.
  if (pipeline != nullptr && !trio_source_) {
    offer = pipeline->take_prepared_offer();
    while (!offer && pipeline->refill_should_wait()) {
      co_await engine::next_frame(*get_tree());
      if (abandoned()) co_return;
      offer = pipeline->take_prepared_offer();
    }
  }
  // 5.
  std::vector<board::Shape> trio;
  if (offer) {
    trio = pipeline->puzzle_apply(offer->puzzle_result);
    pipeline->last_report().extra["prefetched"] = true;
    ++offers_.prefetched_count;
  } else {
    // A round's first deal, at zero moves, neither counts as a fallback nor runs in fast mode.
    // Both apply only when a refill after a move found no prepared offer.
    if (director_.moves > 0) ++offers_.fallback_count;
    offers_.offer_fast = director_.moves > 0;
    if (pipeline != nullptr) pipeline->set_offer_fast(offers_.offer_fast);
    trio = co_await _generate_solvable_trio();
    // Switched off before the abandonment check, so an early return there does not leave fast mode
    // on.
    offers_.offer_fast = false;
    if (pipeline != nullptr) pipeline->set_offer_fast(false);
  }
  // 6.
  if (abandoned()) co_return;
  // 7.
  offers_.last_ms = std::int64_t((engine::ticks_usec() - started_us) / 1000);
  offers_.last_wait_frames = int(get_tree()->get_frame_count() - started_frame);
  if (pipeline != nullptr) {
    pipeline->last_report().extra["deal_ms"] = offers_.last_ms;
    pipeline->last_report().extra["cache_hit"] = offer.has_value();
    pipeline->record_generation_offer();
  }
  // 8.
  if (trio.empty()) {
    // With no trio the flag is released and the shapes are emptied first, so the game-over check
    // sees a finished, empty deal rather than one in progress.
    tray_.generating_pieces = false;
    tray_.shapes.clear();
    _check_game_over();
    co_return;
  }
  _remember_shapes(trio);
  // 9.
  const std::uint64_t build_started_us = engine::ticks_usec();
  tray_.piece_colors.clear();
  // One colour per shape, drawn in slot order, so index i means the same piece in trio,
  // piece_colors, shapes and pieces.
  for (std::size_t i = 0; i < trio.size(); ++i) tray_.piece_colors.push_back(_next_piece_color());
  // 10.
  tray_.shapes = trio;
  for (std::size_t i = 0; i < trio.size(); ++i) {
    auto piece = std::make_unique<PieceControl>(trio[i], tray_.piece_colors[i], tile_look_);
    const float scale = _tray_scale_for(*piece);
    piece->set_scale({scale, scale});
    piece->set_position(_tray_position(int(i), *piece));
    tray_.pieces.push_back(add_child(std::move(piece)));
  }
  // 11.
  tray_.generating_pieces = false;
  // Generation is over here, before the entry animation and the followers run, so code they reach
  // finds the tray marked as filled.
  if (pipeline != nullptr) {
    pipeline->last_report().extra["piece_build_ms"] =
        double(engine::ticks_usec() - build_started_us) / 1000.0;
    pipeline->last_report().extra["commit_to_deal_start_ms"] = commit_to_deal_start_ms;
  }
  // 12.
  components_.drop_feedback.get().animate_tray_entry();
  // The dealer's proof in witness order, for the solution reward.
  std::optional<board::SolutionPlan> proof;
  // The plan is copied into a local. The event carries only a pointer to it, null when the
  // pipeline has no plan, so a follower must copy what it wants to keep beyond the notify call.
  if (pipeline != nullptr && pipeline->last_plan()) {
    const dealers::TrioPlan& plan = *pipeline->last_plan();
    proof.emplace();
    proof->shapes.assign(plan.shapes.begin(), plan.shapes.end());
    proof->solution.assign(plan.solution.begin(), plan.solution.end());
    proof->forced = plan.forced;
    proof->unlock_target = plan.unlock_target;
    proof->unlock_after = plan.unlock_after;
  }
  const play::TrioDealt dealt{tray_.shapes, director_.moves > 0, offer.has_value(),
                              proof ? &*proof : nullptr};
  components_.notify([&dealt](play::GameEvents& follower) { follower.trio_dealt(dealt); });
  if (pipeline != nullptr) {
    engine::start_flow(
        *this, _puzzle_visible_after_draw(epoch, pipeline->flow_set_serial(), offers_.drop_us));
  }
  _debug_log("NEUES DREIERSET: fertig");
}

// Deals colours from a shuffled bag, so each palette entry comes up once before the bag is
// refilled. The same colour can still come twice in a row across a refill. An empty palette yields
// a fixed colour.
engine::Color Game::_next_piece_color() {
  if (tray_.palette_bag.empty()) {
    tray_.palette_bag = _palette();
    if (tray_.palette_bag.empty()) return engine::Color::hex_rgb(0xF7B267);
    // Fisher-Yates shuffle from the back; a bag of one skips the loop. It draws from visual_rng_,
    // so colours do not disturb the dealing generator.
    for (std::size_t i = tray_.palette_bag.size() - 1; i >= 1; --i) {
      const auto j = std::size_t(visual_rng_.randi_range(0, std::int64_t(i)));
      std::swap(tray_.palette_bag[i], tray_.palette_bag[j]);
    }
  }
  const engine::Color color = tray_.palette_bag.back();
  tray_.palette_bag.pop_back();
  return color;
}

void Game::_remember_shapes(const std::vector<board::Shape>& batch) {
  const board::ShapeCatalog& catalog = board::default_shape_catalog();
  for (const board::Shape& shape : batch) {
    // A shape that is not in the catalog is remembered as -1 and still takes a place in the
    // history.
    int id = -1;
    for (int i = 0; i < catalog.size(); ++i) {
      if (catalog.shape(i) == shape) {
        id = i;
        break;
      }
    }
    tray_.recent_shapes.push_back(id);
  }
  // The oldest ids sit at the front and go first.
  while (int(tray_.recent_shapes.size()) > RECENT_SHAPES_MAX)
    tray_.recent_shapes.erase(tray_.recent_shapes.begin());
}

void Game::_dispose_tray() {
  // Slots without a piece hold null. queue_free defers the deletion, so the pointers are cleared
  // at once to keep others from using dying nodes.
  for (PieceControl* piece : tray_.pieces) {
    if (piece != nullptr) piece->queue_free();
  }
  tray_.pieces.clear();
  tray_.shapes.clear();
}

// True for an empty list as well as for one whose slots are all null.
bool Game::_tray_is_empty() const {
  return std::none_of(tray_.pieces.begin(), tray_.pieces.end(),
                      [](PieceControl* p) { return p != nullptr; });
}

engine::Rect2 Game::_tray_bounds() const {
  const float width_l = layout_.logical_size.x;
  const float height_l = layout_.logical_size.y;
  // The gap below the board grows with the screen: 30 up to a height of 1230, 88 at 1430, and 116
  // from about 1527 on.
  const float spacing = std::clamp(30.0f + (height_l - 1230.0f) * 0.29f, 30.0f, 116.0f);
  const float top = _board_y() + BOARD_SIDE + spacing;
  // The height is capped so that 105 units stay free below the tray. The width follows from it, so
  // the aspect holds and the width never exceeds 634.
  const float height = std::min(634.0f / PLAY_TRAY_ASPECT, height_l - 105.0f - top);
  const float width = height * PLAY_TRAY_ASPECT;
  return {{(width_l - width) / 2, top}, {width, height}};
}

engine::Rect2 Game::_tray_slot(int index) const {
  const engine::Rect2 tray = _tray_bounds();
  // For a tray 634 wide, the inner width is 572, a column about 190.7 and a slot, after 8 off each
  // side, about 174.7.
  const engine::Rect2 inner{tray.position + engine::Vector2{31, 24},
                            tray.size - engine::Vector2{62, 46}};
  const float column = inner.size.x / 3.0f;
  const engine::Rect2 slot{{inner.position.x + column * float(index), inner.position.y},
                           {column, inner.size.y}};
  return {slot.position + engine::Vector2{8, 8}, slot.size - engine::Vector2{16, 16}};
}

float Game::_tray_scale_for(const PieceControl& piece) const {
  // Slot 0 stands for all three, which are equal in size. The lower bound of 1 keeps an empty
  // piece from dividing by zero.
  const engine::Rect2 slot = _tray_slot(0);
  const engine::Vector2 size = piece.get_size();
  return std::min(
      {TRAY_SCALE, slot.size.x / std::max(1.0f, size.x), slot.size.y / std::max(1.0f, size.y)});
}

// Centres the unscaled box, since the scale acts about the pivot afterwards; the visible corner is
// worked out separately where it is needed.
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
  // Scaling about the pivot moves the visible corner: size 200, pivot 100 and scale 0.5 give a
  // corner 50 further in and a side of 100.
  engine::Rect2 rect{rest + pivot * (1.0f - scale), size * scale};
  const float u = _touch_units();
  // With 100 touch units, a side of 100 is first raised to 144 and then grown by 36 at each end to
  // 216. That is wider than a column, so neighbouring targets overlap and _pick_tray_piece has to
  // choose between them.
  const float m = std::max(144.0f, 1.2f * u);
  const engine::Vector2 centre = rect.position + rect.size * 0.5f;
  const engine::Vector2 enlarged{std::max(rect.size.x, m), std::max(rect.size.y, m)};
  rect = {centre - enlarged * 0.5f, enlarged};
  const float grow = std::max(36.0f, 0.24f * u);
  rect = {rect.position - engine::Vector2{grow, grow}, rect.size + engine::Vector2{grow, grow} * 2};
  return rect.intersection({{0, 0}, layout_.logical_size});
}

// Returns the slot whose piece lies nearest the pointer, or -1. It measures against the resting
// pose, so a piece in mid-animation is picked where it will settle.
int Game::_pick_tray_piece(engine::Vector2 pointer) const {
  // 1. Never through the board.
  const engine::Vector2 board_pos =
      board_.container != nullptr ? board_.container->get_position() : _board_origin();
  if (engine::Rect2(board_pos, {BOARD_SIDE, BOARD_SIDE}).has_point(pointer)) return -1;
  // 2. Only the visible gear button itself is excluded.
  if (game_gear_ != nullptr && game_gear_->is_visible_in_tree() &&
      game_gear_->get_rect().has_point(pointer)) {
    return -1;
  }
  int best = -1;
  float best_d = std::numeric_limits<float>::max();
  float best_c = std::numeric_limits<float>::max();
  for (int i = 0; i < int(tray_.pieces.size()); ++i) {
    const PieceControl* piece = tray_.pieces[std::size_t(i)];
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
      // Squared distance to the cell's square, zero inside it. Measuring by cells rather than by
      // the box lets a finger in the hollow of an L-shape reach a closer neighbour.
      const float dx =
          std::max({cell_origin.x - pointer.x, 0.0f, pointer.x - (cell_origin.x + side)});
      const float dy =
          std::max({cell_origin.y - pointer.y, 0.0f, pointer.y - (cell_origin.y + side)});
      d = std::min(d, dx * dx + dy * dy);
    }
    const engine::Vector2 centre = visible_origin + piece->get_size() * (scale * 0.5f);
    const float c = pointer.distance_squared_to(centre);
    // Distances within 0.01 count as equal and the nearer centre decides; on a full tie the lower
    // slot stays.
    if (best < 0 || d < best_d - 0.01f || (std::abs(d - best_d) <= 0.01f && c < best_c)) {
      best = i;
      best_d = d;
      best_c = c;
    }
  }
  return best;
}

}  // namespace game
