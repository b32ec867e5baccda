// The clay view's frame sync: whether it shows, its viewport rendering only while it does, and
// every visible 2D tile mirrored by a clay form under its square.
#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render3d/camera_3d.hpp"
#include "engine/render3d/mesh_node_3d.hpp"
#include "engine/render3d/viewport_3d.hpp"
#include "engine/time/clock.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/zudev/theme.hpp"
#include "themes/zudev/view/clay_footprint.hpp"
#include "themes/zudev/view/clay_motion.hpp"
#include "themes/zudev/view/clay_view.hpp"

namespace themes {
namespace {

// The board position used for the last layout is stored on the camera under this key. _sync_frame
// compares it with the game's present one and lays out again when they differ or when none is
// stored.
constexpr std::string_view kBoardPositionKey = "board_position";

// A tile's clay identity travels with the block from the tray onto the board.
int seed_of(const engine::Control& square) {
  // A BoardTile carries its seed in a field, other controls in metadata. A control with neither
  // counts as seed 0 and so takes form 0.
  if (const auto* tile = dynamic_cast<const game::BoardTile*>(&square)) return tile->clay_seed;
  return square.get_meta("clay_seed", 0);
}

// The 2D face gives way to the clay form beneath it. A BoardTile hands out its face itself; other
// squares are searched for a child named Face, and a square without one is left as it is.
void hide_face(engine::Control& square) {
  engine::CanvasItem* face = nullptr;
  if (auto* tile = dynamic_cast<game::BoardTile*>(&square)) {
    face = tile->face();
  } else {
    face = dynamic_cast<engine::CanvasItem*>(square.get_node_or_null("Face"));
  }
  if (face != nullptr && face->is_visible()) face->hide();
}

double seconds_since(std::int64_t ms) {
  // Both times are signed before the subtraction, so a stamp slightly ahead of the clock gives a
  // small negative age instead of a huge wrapped one. A stamp of 1000 read at 1400 gives 0.4 s.
  return static_cast<double>(static_cast<std::int64_t>(engine::ticks_msec()) - ms) / 1000.0;
}

}  // namespace

void ClayView::_process(double delta) {
  _sync_frame(static_cast<float>(delta));
}

bool ClayView::_active() const {
  if (game->look_id() != ClayTheme::ID || !game->run_initialized()) return false;
  const std::string mode = game->shell_mode();
  // Settings opened from a running game count as play, so the board stays in clay behind them.
  bool playing = mode == "play" || game->settings_from_game();
  // After the end the clay stays while the result is pending or the overlay still lets the board
  // through. An overlay at 0.5 keeps it, one at 1.0 ends it, and so does having no overlay with
  // nothing pending.
  if (!playing && mode == "result") {
    const std::optional<float> overlay = game->end_overlay_opacity();
    playing = game->result_pending() || (overlay && *overlay < 0.999f);
  }
  // prepare_to_show clears presentation_ready but sets preparing, so its frames are drawn for real
  // behind the covered screen. warm_hidden sets warming_hidden as well, which keeps its
  // preparation from turning the view on.
  return playing && (presentation_ready || (preparing && !warming_hidden));
}

void ClayView::_sync_frame(float delta) {
  // 1 and 2.
  if (game == nullptr || camera == nullptr || !game->follows_play()) return;
  // The clock moves by 0 to 0.08 s a frame: after a stall of half a second it advances by 0.08,
  // and a negative delta leaves it where it was.
  clock += std::min(std::max(delta, 0.0f), 0.08f);
  // 3 and 4.
  const bool active = _active();
  if (is_visible() != active) set_visible(active);
  if (backdrop->is_visible() != active) backdrop->set_visible(active);
  // 5.
  clay_heart->sync(active);
  // 6.
  if (!(warming_hidden && !active)) {
    // During the hidden warm-up this is skipped, because _warm_clear_pipelines has asked for a
    // single picture and disabling the viewport here could cancel it before it is drawn.
    vp->set_update_mode(active ? engine::Viewport3DUpdate::Always : engine::Viewport3DUpdate::Disabled);
  }
  // 7.
  if (!active) {
    // Clean-up runs only on the first inactive frame after an active one. The 2D board frame and
    // ghost come back only if play goes on, for instance when another look was chosen mid-game.
    if (was_active) {
      _clear_effects();
      if (game->shell_mode() == "play") game->show_board_frame_and_ghost();
    }
    was_active = false;
    return;
  }
  // 8.
  const engine::Vector2 board = game->board_position();
  const std::any* recorded = camera->get_meta_ptr(kBoardPositionKey);
  // The pointer form of any_cast yields null for a missing or differently typed value, so the
  // first frame falls into the layout branch without throwing.
  const auto* recorded_board = recorded ? std::any_cast<engine::Vector2>(recorded) : nullptr;
  if (get_size() != game->logical_size() || recorded_board == nullptr || *recorded_board != board ||
      std::abs(render_scale - _pixel_scale()) > 1e-4f) {
    _layout();
    camera->set_meta(kBoardPositionKey, board);
  }
  // Only what lands in the window is drawn: the bleed around it is there for layouts that
  // show more of the picture.
  vp->set_shown_rect(_shown_part());
  // 9.
  if (game->director_moves() < last_moves) _clear_effects();
  // Updated after the comparison, so a drop in the move count, as from 12 to 0, clears the effects
  // once and not again on the next frame.
  last_moves = game->director_moves();
  // 10.
  game->hide_replaced_layers();
  // 11.
  ++frame_stamp;
  // 12.
  debug_placed_sync = 0;
  for (int cell = 0; cell < 64; ++cell) {
    if (!game->occupied(cell)) continue;
    if (engine::Control* square = game->cell_square(cell)) {
      // Placed tiles belong to no tray piece, hence the null piece; the last argument rests them
      // at the well level instead of the floor.
      _sync_square(*square, game->placed_color(cell), nullptr, true);
      ++debug_placed_sync;
    }
  }
  // 13.
  for (int slot = 0; slot < 3; ++slot) {
    engine::Control* piece = game->tray_piece(slot);
    if (piece == nullptr || !piece->is_visible()) continue;
    for (int i = 0; i < piece->get_child_count(); ++i) {
      auto* square = dynamic_cast<engine::Control*>(piece->get_child(i));
      if (dynamic_cast<game::BoardTile*>(square) != nullptr)
        _sync_square(*square, game->piece_color(slot), piece, false);
    }
  }
  // 14.
  debug_gameover_sync = 0;
  for (engine::Control* square : game->gameover_fill()) {
    if (square == nullptr) continue;
    // A fill square without its own colour takes the first palette colour, or white while the
    // palette is empty.
    const engine::Color fallback = palette.empty() ? engine::Color(1, 1, 1, 1) : palette.front();
    _sync_square(*square, square->get_meta("visual_color", fallback), nullptr, true);
    ++debug_gameover_sync;
  }
  // 15.
  for (auto it = models.begin(); it != models.end();) {
    // Entries whose square has been freed are dropped here, together with their mesh node. erase
    // returns the next entry, so the loop must not advance the iterator itself in that case.
    if (!square_alive(it->second)) {
      if (it->second.node) it->second.node->queue_free();
      it = models.erase(it);
      continue;
    }
    // _sync_square stamps a model only when its form is shown. An older stamp therefore means the
    // square was skipped, hidden, shrunk or faded this frame; the node is hidden but kept for its
    // return.
    if (it->second.frame != frame_stamp && it->second.node->is_visible()) it->second.node->hide();
    ++it;
  }
  // 16.
  _sync_preview();
  _tick_effects(delta);
  _tick_stains();
  combo_paint->tick(delta);
  // The kept floor and board are mended only where the paint can change them.
  std::vector<engine::Rect2> fresh;
  // Areas come in layout units. The bleed shifts the position only, since a size has no origin,
  // and both are then scaled to viewport pixels: at render scale 2, a width of 30 becomes 60.
  for (const engine::Rect2& area : combo_paint->fresh_areas())
    fresh.push_back(
        {(area.position + engine::Vector2(BLEED, BLEED)) * render_scale, area.size * render_scale});
  vp->set_fresh_ground_rects(std::move(fresh));
  // 17.
  was_active = true;
}

engine::Rect2 ClayView::_shown_part() const {
  const engine::SceneTree* tree = get_tree();
  const engine::Vector2 shown = display->get_size();
  if (tree == nullptr || shown.x <= 0.0f || shown.y <= 0.0f) return {};
  const engine::Vector2i window = tree->get_viewport_size();
  // The window's four corners are taken into the display's own space and boxed, so the result
  // still covers the window if the display is rotated or mirrored.
  const engine::Transform2D to_display = display->get_global_transform().affine_inverse();
  engine::Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const engine::Vector2 corner : {engine::Vector2{0, 0}, engine::Vector2(float(window.x), 0),
                                       engine::Vector2(0, float(window.y)),
                                       engine::Vector2(float(window.x), float(window.y))}) {
    const engine::Vector2 p = to_display.xform(corner);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // In the picture's pixels, two to spare for its filtering on the screen.
  const engine::Vector2i size = vp->get_size();
  // Converts display units to viewport pixels and clips to the picture. With 1000 pixels across a
  // display 500 wide, a window from -20 to 300 becomes -42 to 602 with the margin, then 0 to 602.
  const engine::Vector2 per_unit{float(size.x) / shown.x, float(size.y) / shown.y};
  const engine::Vector2 from{std::max(0.0f, lo.x * per_unit.x - 2.0f),
                             std::max(0.0f, lo.y * per_unit.y - 2.0f)};
  const engine::Vector2 to{std::min(float(size.x), hi.x * per_unit.x + 2.0f),
                           std::min(float(size.y), hi.y * per_unit.y + 2.0f)};
  if (to.x <= from.x || to.y <= from.y) return {};
  return {from, to - from};
}

bool ClayView::square_alive(const ClayViewModel& model) {
  // Asks by id because the stored square pointer may dangle once the square is freed; it must not
  // be followed to find that out.
  return engine::instance_from_id(model.square_id) != nullptr;
}

void ClayView::_sync_square(engine::Control& square, engine::Color tint, engine::Control* piece,
                            bool placed) {
  // 1.
  if (!square.is_visible_in_tree()) return;
  // 2.
  if (!square.get_meta("pc_clay_mesh", false)) square.set_meta("pc_clay_mesh", true);
  // Done before the size and opacity test below, so a tile too small or too faint for a form does
  // not fall back to its 2D face.
  hide_face(square);
  // 3.
  const int seed = seed_of(square);
  // The remainder of a negative seed is negative in C++, so the count is added and the remainder
  // taken again. With 8 forms, seed -3 would give -3, then 5.
  const int form = ((seed % FORM_COUNT) + FORM_COUNT) % FORM_COUNT;
  // 4.
  const std::uint64_t id = square.get_instance_id().value;
  auto found = models.find(id);
  if (found == models.end()) {
    auto* node = world->make_child<engine::MeshNode3D>("Tile_" + std::to_string(id));
    node->set_extra_cull_margin(1.0f);
    // A press or a clear moves the clay by less than a quarter unit.
    node->set_vertex_reach(0.25f);
    ClayViewModel entry;
    entry.node = node;
    entry.square = &square;
    entry.square_id = square.get_instance_id();
    found = models.emplace(id, entry).first;
  }
  ClayViewModel& model = found->second;
  // 5 and 6.
  if (model.variant != form) {
    model.node->set_mesh(forms[static_cast<std::size_t>(form)]);
    // Each tile gets a material of its own, so setting tint or press on one leaves the others
    // alone. A later change of tint only edits that material.
    model.node->set_material(paint(form, tint));
    model.variant = form;
    model.tint = tint;
  }
  if (model.tint != tint) {
    model.node->get_material()->set_shader_parameter("tint", tint);
    model.tint = tint;
  }
  // 7.
  const engine::Transform2D to_game =
      game->node() ? game->node()->get_global_transform().affine_inverse() : engine::Transform2D();
  // Measured relative to the game node, so any scaling of the game as a whole does not count as
  // the tile's own scale. The column lengths below give the scale even when the tile is rotated.
  const engine::Transform2D local = to_game * square.get_global_transform();
  const float sx = local.x.length();
  const float sz = local.y.length();
  const float s = (sx + sz) * 0.5f;
  const engine::Vector2 centre = local.xform({36, 36});
  // Besides the tile's own two factors, only its tray piece's fade is multiplied in; a piece at
  // 0.5 holding a tile at 0.5 gives 0.25.
  float opacity = square.get_modulate().a * square.get_self_modulate().a;
  if (piece != nullptr) opacity *= piece->get_modulate().a;
  // 8.
  if (!clay_tile_shows(s, opacity)) return;
  // 9.
  ClayHeights heights{placed ? CLAY_WELL_LEVEL : CLAY_FLOOR_LEVEL, 0.0f};
  if (piece != nullptr) {
    const int held = game->active_piece();
    // Being held takes precedence over a release stamp, so a piece caught again while it is still
    // settling follows the hand at once.
    if (held >= 0 && game->tray_piece(held) == piece) {
      heights = clay_held_heights(game->pickup_progress());
    } else if (const auto* release = std::any_cast<ClayRelease>(piece->get_meta_ptr("pc_release"))) {
      heights = clay_release_heights(seconds_since(release->time), release->valid, release->pickup);
    }
  }
  // 10 and 11.
  const engine::Basis basis = engine::Basis::from_scale({sx, s, sz * 1.06f}) *
                              engine::Basis::from_axis_angle({0, 1, 0}, -local.get_rotation());
  // The form's origin is not its underside, so the origin is raised by the scaled distance between
  // them. With a bottom at -0.5, scale 1 and an underside of 0.015, the origin lies at 0.515.
  const float bottom = bounds[static_cast<std::size_t>(form)].position.y;
  const engine::Vector3 at = screen_point(centre, heights.underside() - bottom * s);
  const engine::Transform3D transform(basis, at);
  // 12.
  if (!(model.node->get_transform() == transform)) model.node->set_transform(transform);
  if (!model.node->is_visible()) model.node->show();
  // Reached only when the form is shown; without this stamp _sync_frame would hide the node again
  // at the end of the same frame.
  model.frame = frame_stamp;
  // 13.
  float press = 0.0f;
  if (const std::any* stamp = square.get_meta_ptr("pc_clay_press_time")) {
    if (const auto* ms = std::any_cast<std::int64_t>(stamp)) press = clay_press_wobble(seconds_since(*ms));
  }
  // The parameter is written on the first sync and then only when the value changes, so a tile
  // whose wobble has died down to 0 costs no more updates.
  if (!model.pressure || *model.pressure != press) {
    model.node->get_material()->set_shader_parameter("press", press);
    model.pressure = press;
  }
}

void ClayView::_sync_preview() {
  auto* footprint = dynamic_cast<ClayFootprint*>(preview_outline);
  if (footprint == nullptr) return;
  const int held = game->active_piece();
  // The footprint appears only under a held piece whose drop would be valid; otherwise the last
  // one is cleared so that it does not linger.
  if (held < 0 || !game->preview_is_valid()) {
    footprint->clear();
    return;
  }
  footprint->project(game->preview_indices(), [this](int cell) { return game->cell_center(cell); },
                     game->piece_color(held));
}

}  // namespace themes
