// The first two graphic steps of a landed drop: where the piece touched the board (landing marks,
// or line lanes from the impact point, which write the impact cell and the lanes' onsets into the
// clear result), and the cleared cells vanishing in the current look's way: Glitch streaks, or
// pooled ghosts that pop, squash and fade one after another outward from the impact, with line
// edge motifs off both ends of every cleared line and a few sparks from every ghost.

#include <algorithm>

#include "engine/render/shader_material.hpp"
#include "engine/time/tween.hpp"
#include "feedback/clear_animation.hpp"
#include "feedback/drop/drop_feedback_component.hpp"
#include "feedback/nodes/juice_layer.hpp"
#include "feedback/nodes/placement_feedback.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/bleistift/theme.hpp"
#include "themes/catalog/board_clear_reward.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/shared/tile_render_color.hpp"

namespace feedback {

namespace {

constexpr float kStep = 74.0f;
constexpr float kHalfCell = 36.0f;
constexpr float kLineReach = 606.0f;  // 8 units beyond the board on each side
constexpr float kCellStreak = 78.0f;

std::vector<Vector2> cell_centers(const play::PlayView& view, const std::vector<int>& cells) {
  std::vector<Vector2> centers;
  centers.reserve(cells.size());
  for (int cell : cells) centers.push_back(view.cell_center(cell));
  return centers;
}

}  // namespace

void DropFeedbackComponent::contact(const std::vector<int>& placed, board::ClearResult& result,
                                    engine::Color tint) {
  const int look_id = view_.look_id();
  const themes::BoardLook& look = view_.board_look();
  const bool reduced = view_.reduced_motion();
  if (look_id == themes::LumenTheme::ID) {
    // The Lumen stage lights its own landings; only the impact cell is recorded here.
    if (!placed.empty()) {
      Vector2 sum;
      for (int cell : placed) sum += Vector2{float(cell % 8), float(cell / 8)};
      result.impact_cell = sum / float(placed.size());
    }
    return;
  }
  if (look_id == themes::RetroTheme::ID) {
    // The LCD animates a placement without a clear itself; a clear's cells go in its clear.
    if (result.lines <= 0) {
      board::ClearResult landing;
      landing.indices = placed;
      components_.stage.get().retro_animate(landing, false);
    }
    components_.haptics.get().pulse(result.lines > 0 ? 17 : 8);
    return;
  }
  PlacementFeedback* lanes = lanes_.get();
  const std::vector<Vector2> centers = cell_centers(view_, placed);
  const engine::Rect2 board = view_.board_rect();
  const Vector2 center = mean_point(centers, board.get_center());
  const bool paper = look_id == themes::PaperTheme::ID;
  const bool soft = look_id == themes::ClayTheme::ID || look_id == themes::WaterTheme::ID ||
                    look_id == themes::ReliefTheme::ID;
  const engine::Color ink = paper ? look.ink : tint.lerp({1, 1, 1, 1}, 0.36f);
  if (result.lines <= 0) {
    if (lanes != nullptr) lanes->land(centers, ink, reduced, paper, look.plush);
    if (look.toybox) components_.stage.get().toybox_placement_chips(placed, tint);
    return;
  }
  // The toybox stage times its own clear.
  if (look.toybox) return;
  const engine::Color clear_tint =
      paper ? ink
            : feedback_tint(look, next_combo(view_.combo_level(), view_.moves_without_clear()));
  result.impact_cell = (center - board.position - Vector2{kHalfCell, kHalfCell}) / kStep;
  if (lanes != nullptr) {
    lanes->clear_lines({board.position, {590, 590}}, result, center, clear_tint, kStep, kHalfCell,
                       paper, soft, reduced);
  }
}

void DropFeedbackComponent::animate_line_clear(const board::ClearResult& result) {
  if (result.indices.empty()) return;
  last_clear_ = result;
  last_clear_origin_ = mean_point(cell_centers(view_, result.indices), last_clear_origin_);
  const int look_id = view_.look_id();
  const themes::BoardLook& look = view_.board_look();
  const bool reduced = view_.reduced_motion();
  // The toybox stage shows the clear itself once the cleared cells' settles have stopped.
  if (own_clear(look_id, look) == OwnClear::Toybox) {
    for (int cell : result.indices) stop_settle(cell);
    components_.stage.get().toybox_line_clear(result);
    return;
  }
  // The Lumen stage times its sweep from the clear sound of this placement, and its flash tiles
  // clear the cells: no ghosts, motifs or sparks of the pooled clear below.
  if (own_clear(look_id, look) == OwnClear::Lumen) {
    components_.stage.get().store_lumen_clear(result);
    return;
  }
  // The pencil look's eraser rubs the cells out (the stroke alternates even without motion).
  if (look_id == themes::PaperTheme::ID) {
    play::StageLayers& pencil_stage = components_.stage.get();
    const bool rewarded =
        themes::qualifies_board_clear(result.lines, view_.board_mask() == 0,
                                      view_.director_moves() + 1,
                                      pencil_stage.forces_board_clear_reward());
    pencil_stage.pencil_clear(result, rewarded);
    return;
  }
  // The Retro LCD blinks and sweeps the cleared cells away instead of the ghosts.
  if (look_id == themes::RetroTheme::ID) {
    play::StageLayers& retro_stage = components_.stage.get();
    retro_stage.retro_clear_burst(
        last_clear_origin_, next_combo(view_.combo_level(), view_.moves_without_clear()),
        result.lines);
    retro_stage.retro_animate(result, true);
    return;
  }

  const engine::Color tint =
      feedback_tint(look, next_combo(view_.combo_level(), view_.moves_without_clear()));
  // The line ends throw the plush star or the look's motif from the combo atmosphere's list.
  const play::ComboEnergy& energy = components_.combo_energy.get();
  const ClearMotif motif =
      reduced ? ClearMotif{} : clear_particle_motif(look_id, look, energy.motif_count());
  const std::shared_ptr<engine::Texture> art =
      motif.plush_star ? plush_star()
      : motif.index    ? energy.motif_texture(*motif.index)
                       : nullptr;
  const engine::Color edge_tint = look_id == themes::CeramicTheme::ID ? CERAMIC_EDGE_TINT : tint;
  const int slices = reduced ? 0 : std::min(result.lines + 2, 7);
  const bool glitch = look_id == themes::GlitchTheme::ID;
  const Vector2 origin = view_.board_rect().position;
  play::StageLayers& stage = components_.stage.get();
  JuiceLayer* juice = juice_.get();
  for (const bool rows : {true, false}) {
    for (int line : rows ? result.rows : result.columns) {
      const float offset = kStep * float(line) + kHalfCell;
      const Vector2 start = origin + (rows ? Vector2{-8, offset} : Vector2{offset, -8});
      const Vector2 axis = rows ? Vector2{1, 0} : Vector2{0, 1};
      if (glitch) stage.neon_streak(start + axis * (kLineReach / 2), tint, kLineReach, !rows, slices);
      if (art && juice != nullptr) {
        juice->line_edge({start, -axis, art, edge_tint, result.lines});
        juice->line_edge({start + axis * kLineReach, axis, art, edge_tint, result.lines});
      }
    }
  }
  const bool dense = int(result.indices.size()) > DENSE_CLEAR_CELLS;
  const CellVanish vanish = cell_vanish(look_id, look, reduced);
  for (int cell : result.indices) {
    stop_settle(cell);
    switch (vanish) {
      case CellVanish::NeonStreak:
        if (!reduced && !dense) {
          stage.neon_streak(view_.cell_center(cell),
                            view_.model().placed_colors[std::size_t(cell)], kCellStreak, false, 0);
        }
        break;
      case CellVanish::GlassFragments:
        stage.glass_shatter(view_.cell_center(cell), view_.model().placed_colors[std::size_t(cell)],
                            clear_cell_delay(result, cell, reduced));
        break;
      case CellVanish::LuxFragments:
        stage.lux_shatter(view_.cell_center(cell), view_.model().placed_colors[std::size_t(cell)],
                          clear_cell_delay(result, cell, reduced), look.lux);
        break;
      case CellVanish::ReliefTile: {
        // The tile keeps its cross and presses into the floor where it stood.
        const auto i = std::size_t(cell);
        const play::BoardNodes nodes = view_.board_nodes();
        const bool accent = i < nodes.cells.size() && nodes.cells[i] != nullptr &&
                            nodes.cells[i]->relief_accent;
        stage.relief_press(view_.cell_center(cell),
                           themes::tile_render_color(true, accent, view_.model().placed_colors[i]),
                           clear_cell_delay(result, cell, reduced));
        break;
      }
      // The water look's cells leave through its pops alone (below).
      case CellVanish::Water:
        break;
      case CellVanish::Ghost:
        ghost_clear(result, cell, tint, dense);
        break;
    }
  }
  if (vanish == CellVanish::Water) {
    std::vector<double> delays;
    delays.reserve(result.indices.size());
    for (int cell : result.indices) delays.push_back(clear_cell_delay(result, cell, reduced));
    stage.water_line_clear(result, delays);
  }
}

void DropFeedbackComponent::ghost_clear(const board::ClearResult& result, int index,
                                        engine::Color tint, bool dense) {
  const int look_id = view_.look_id();
  const bool reduced = view_.reduced_motion();
  const engine::Color placed = view_.model().placed_colors[std::size_t(index)];
  const game::TileLook look = game::TileLook::from(view_.board_look(), look_id);
  const engine::Color color = ghost_color(placed, tint, look_id);
  game::BoardTile* tile = ghosts_.take(color, look);
  const Vector2 center = view_.cell_center(index);
  tile->set_position(center - Vector2{kHalfCell, kHalfCell});
  tile->show();
  ghosts_.show_picture(tile, color, look);
  const float delay = clear_cell_delay(result, index, reduced);
  if (JuiceLayer* juice = juice_.get()) {
    BurstRequest sparks;
    sparks.origin = center;
    sparks.tint = placed;
    sparks.count = dense ? 1 : 3;
    sparks.power = 0.88f;
    sparks.delay = delay + 0.045f;
    juice->burst(sparks);
  }

  // The removal animation; it dies with the tile, and gives the tile back when it ends.
  game::BoardTile* t = tile;
  const auto scale_of = [t] { return t->get_scale(); };
  const auto set_scale = [t](Vector2 s) { t->set_scale(s); };
  ClearGhostPool* pool = &ghosts_;
  const auto alpha_of = [pool, t] { return pool->alpha(t); };
  const auto set_alpha = [pool, t](float a) { pool->set_alpha(t, a); };
  auto tween = engine::create_tween(*tile);
  if (delay > 0.0f) tween->tween_interval(delay);
  if (look_id == themes::CeramicTheme::ID && !reduced) {
    // The glaze breaks first, on the ghost's own copy of it, then the shards shrink away.
    std::shared_ptr<engine::ShaderMaterial> glaze = components_.stage.get().ceramic_ghost_glaze();
    if (glaze) {
      glaze->set_shader_parameter("fracture", 0.0f);
      tile->gradient_face()->set_material(glaze);
      // Its program that can break is taken once the fracture has begun: while the ghost waits
      // for its turn whole, the pieces' cheaper one draws the same.
      tween->tween_method<float>(
          [glaze](float f) {
            glaze->set_shader_parameter("fracture", f);
            glaze->set_shader_parameter("breakable", f > 0.0f ? 1 : 0);
          },
          0.0f, 1.0f, 0.13);
    } else {
      tween->tween_interval(0.13);
    }
    tween->tween_property<Vector2>(scale_of, set_scale, Vector2{0.58f, 0.25f}, 0.23)
        .set_trans(engine::Transition::Cubic)
        .set_ease(engine::Ease::In);
    tween->parallel()
        .tween_property<float>([t] { return t->get_rotation(); },
                               [t](float r) { t->set_rotation(r); },
                               index % 2 == 0 ? -0.45f : 0.45f, 0.23);
    tween->parallel().tween_property<float>(alpha_of, set_alpha, 0.0f, 0.20).set_delay(0.03);
  } else {
    const engine::Color flash = tint.lightened(0.65f);
    tween->tween_property<Vector2>(scale_of, set_scale, Vector2{1.045f, 1.045f}, 0.045)
        .set_trans(engine::Transition::Quad)
        .set_ease(engine::Ease::Out);
    tween->parallel().tween_property<engine::Color>(
        [t] { return t->get_modulate(); }, [t](engine::Color c) { t->set_modulate(c); },
        flash.with_alpha(1.0f), 0.045);
    if (dense) {
      const engine::WeakRef<game::BoardTile> fading(tile);
      tween->tween_callback([this, fading] { ghosts_.lighten_for_fade(fading.get()); });
    }
    tween->tween_property<Vector2>(scale_of, set_scale, ghost_squash(result, index), 0.16)
        .set_trans(engine::Transition::Cubic)
        .set_ease(engine::Ease::In);
    tween->parallel().tween_property<float>(alpha_of, set_alpha, 0.0f, 0.15);
  }
  const engine::WeakRef<game::BoardTile> weak(tile);
  tween->tween_callback([this, weak] { ghosts_.release(weak.get()); });
  ghosts_.set_clear_tween(tile, tween);
}

void DropFeedbackComponent::stop_settle(int cell) {
  std::shared_ptr<engine::Tween>& tween = settle_tweens_[std::size_t(cell)];
  if (tween) {
    tween->kill();
    tween.reset();
  }
  const play::BoardNodes board = view_.board_nodes();
  if (std::size_t(cell) < board.cells.size() && board.cells[std::size_t(cell)] != nullptr) {
    board.cells[std::size_t(cell)]->set_scale({1, 1});
  }
}

bool DropFeedbackComponent::settling(int cell) const {
  const auto& tween = settle_tweens_[std::size_t(cell)];
  return tween && tween->is_valid();
}

}  // namespace feedback
