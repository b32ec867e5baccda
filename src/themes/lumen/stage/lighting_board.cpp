// The light stage's board pass: every cell sorted into full lamp, dim lamp, dark or empty; the
// three strongest clusters of touching lamps lit by the board lights; a caster on every dark cell;
// an edge fill on every dark block beside a lamp; the raised shadows' layout; the clear sweep's
// light over the clearing cells. Clusters, casters, fills and the shadow layout are rebuilt only
// when a mask or the board's position changes; the lights are re-evaluated every pass.
#include <cmath>

#include "engine/render/shader.hpp"
#include "themes/lumen/art.hpp"
#include "themes/lumen/stage/lumen_lighting.hpp"

namespace themes::lumen {

namespace {

constexpr std::string_view kEdgeFill = "themes/lumen/edge_fill";

}  // namespace

void LumenLighting::_sync_board(const LumenPlay& game, double delta) {
  // 1. Classify the cells; a cell in its clear window is dark whatever it was.
  std::uint64_t lamp_mask = 0;
  std::uint64_t dim_mask = 0;
  std::uint64_t opaque_mask = 0;
  engine::Vector2 sweep_sum;
  float sweep_weight = 0.0f;
  const board::BoardModel* model = game.model;
  for (int i = 0; i < GRID_SIZE * GRID_SIZE; ++i) {
    const bool occupied = model != nullptr && model->occupied[std::size_t(i)];
    if (!clearing_.empty()) {
      if (auto window = clearing_.find(i); window != clearing_.end()) {
        const ClearWindow w = window->second;
        if (clock_ >= w.end || occupied) {
          clearing_.erase(window);
        } else {
          opaque_mask |= cell_bit(i);
          const float weight = clear_pulse_weight(clock_, w.start, w.end);
          if (weight > 0.0f) {
            sweep_sum += board_cell_center(game.board_position, i) * weight;
            sweep_weight += weight;
          }
          continue;
        }
      }
    }
    if (!occupied) continue;
    const float strength =
        game.mono_view ? 0.0f : LumenTheme::lamp_strength(model->placed_colors[std::size_t(i)]);
    if (strength > 0.0f) {
      lamp_mask |= cell_bit(i);
      if (strength < 1.0f) dim_mask |= cell_bit(i);
    } else {
      opaque_mask |= cell_bit(i);
    }
  }

  // 2. What changed since the last pass. A moved board moves every cluster centre.
  const engine::Vector2 board = game.board_position;
  const bool layout_changed = !has_layout_ || !(board == last_board_position_);
  const bool lamps_changed =
      layout_changed || lamp_mask != last_lamp_mask_ || dim_mask != last_dim_lamp_mask_;
  const bool opaque_changed = layout_changed || opaque_mask != last_opaque_mask_;
  // The lamps that lit the board before the last drop.
  const std::uint64_t previous_lamps = last_lamp_mask_ & ~landed_lamps_;

  if (lamps_changed) {
    clusters_ = _build_clusters(game, lamp_mask, dim_mask);
    ++cluster_builds_;
  }
  if (opaque_changed) {
    // 76-unit squares: neighbouring dark cells overlap across the gap, so filtered shadows find
    // no seam between them.
    const float side = STEP + SHADOW_SEAM_OVERLAP;
    for (int i = 0; i < GRID_SIZE * GRID_SIZE; ++i) {
      engine::LightOccluder2D* caster = board_casters_[std::size_t(i)];
      if ((opaque_mask & cell_bit(i)) == 0) {
        if (caster->is_visible()) caster->hide();
        continue;
      }
      const engine::Vector2 centre = board_cell_center(board, i);
      if (!(caster->get_position() == centre)) caster->set_position(centre);
      if (!(caster->get_scale() == engine::Vector2(side, side))) caster->set_scale({side, side});
      if (!caster->is_visible()) caster->show();
    }
    shadow_blocks_ = cell_blocks(opaque_mask);
    shape_board_casters(!shadow_light_over_dark_cells());
  }
  if (lamps_changed || opaque_changed) {
    raised_shadows_->update_layout(board, opaque_mask, lamp_mask);
    _sync_edge_fill(game, opaque_mask, lamp_mask, dim_mask);
    ++layout_builds_;
  }
  has_layout_ = true;
  last_board_position_ = board;
  last_lamp_mask_ = lamp_mask;
  last_dim_lamp_mask_ = dim_mask;
  last_opaque_mask_ = opaque_mask;

  // 4. and 5.
  sync_board_lights(previous_lamps);
  // 7.
  sync_sweep_light(game, sweep_sum, sweep_weight, delta);
  // A shadowed light switched off or moved away may let the outlines merge again.
  _sync_shadow_form();
}

void LumenLighting::_configure_light(engine::PointLight2D& light, engine::Vector2 point,
                                     float radius, float energy) {
  configure_light(light, point, radius, energy, pcf5_enabled);
  if (light.is_shadow_enabled()) _sync_shadow_form();
}

void LumenLighting::_sync_shadow_form() {
  if (board_casters_.empty()) return;
  const bool merged = !shadow_light_over_dark_cells();
  if (merged != merged_shadows_) shape_board_casters(merged);
}

bool LumenLighting::shadow_light_over_dark_cells() const {
  if (shadow_blocks_.empty()) return false;
  const float half = (STEP + SHADOW_SEAM_OVERLAP) / 2.0f;
  for (int i = 0; i < get_child_count(); ++i) {
    const auto* light = dynamic_cast<const engine::PointLight2D*>(get_child(i));
    if (light == nullptr || !light->is_enabled() || !light->is_shadow_enabled() ||
        (light->get_shadow_item_cull_mask() & BOARD_SHADOW_MASK) == 0) {
      continue;
    }
    // The soft edge's rays leave from up to half its width to either side of the light, and
    // one unit more keeps rounding on the safe side.
    const float reach = half + light->get_shadow_smooth() * 0.5f + 1.0f;
    const engine::Vector2 at = light->get_position();
    for (const CellBlock& block : shadow_blocks_) {
      const engine::Vector2 first = board_casters_[std::size_t(block.first)]->get_position();
      const engine::Vector2 last =
          first + engine::Vector2(float(block.columns - 1), float(block.rows - 1)) * STEP;
      if (at.x >= first.x - reach && at.x <= last.x + reach && at.y >= first.y - reach &&
          at.y <= last.y + reach) {
        return true;
      }
    }
  }
  return false;
}

void LumenLighting::shape_board_casters(bool merged) {
  merged_shadows_ = merged;
  const float half = (STEP + SHADOW_SEAM_OVERLAP) / 2.0f;
  const engine::Vector2 side{STEP + SHADOW_SEAM_OVERLAP, STEP + SHADOW_SEAM_OVERLAP};
  // Every cell its own square first; merged, the blocks' first cells then take the outline.
  for (int i = 0; i < GRID_SIZE * GRID_SIZE; ++i) {
    engine::LightOccluder2D* caster = board_casters_[std::size_t(i)];
    const bool inner = merged && caster->is_visible();
    if (inner) {
      if (!caster->get_polygon().empty()) caster->set_polygon({});
      continue;
    }
    if (caster->get_polygon() != occluder_shape()) caster->set_polygon(occluder_shape());
    if (!(caster->get_scale() == side)) caster->set_scale(side);
  }
  if (!merged) return;
  for (const CellBlock& block : shadow_blocks_) {
    engine::LightOccluder2D* caster = board_casters_[std::size_t(block.first)];
    if (block.columns == 1 && block.rows == 1) {
      caster->set_polygon(occluder_shape());
      continue;
    }
    // In board units around the first cell's centre, so its corners are the very corners of
    // the squares it stands for.
    const float right = float(block.columns - 1) * STEP + half;
    const float bottom = float(block.rows - 1) * STEP + half;
    caster->set_scale({1.0f, 1.0f});
    caster->set_polygon({{-half, -half}, {right, -half}, {right, bottom}, {-half, bottom}});
  }
}

std::vector<LumenCluster> LumenLighting::_build_clusters(const LumenPlay& game,
                                                         std::uint64_t available,
                                                         std::uint64_t dim_lamp_mask) const {
  return build_clusters(available, dim_lamp_mask, game.board_position);
}

void LumenLighting::sync_board_lights(std::uint64_t previous_lamps) {
  const float h = handoff_weight(landing_light_age_);
  landing_hand_share_ = h > 0.0f ? 1.0f : 0.0f;
  const float combo = lamp_power_;
  const float wetness = weather_.wetness();
  for (int i = 0; i < BOARD_LIGHT_LIMIT; ++i) {
    engine::PointLight2D* light = board_lights_[std::size_t(i)];
    if (i >= int(clusters_.size())) {
      if (light->is_enabled()) light->set_enabled(false);
      continue;
    }
    const LumenCluster& cluster = clusters_[std::size_t(i)];
    LampLight lamp = cluster_light(cluster.size, cluster.strength, combo, wetness);
    engine::Vector2 point = cluster.center;
    if (h > 0.0f && (cluster.cells & landed_lamps_) != 0) {
      landing_hand_share_ = HANDOFF_CLUSTER_SHARE;
      // A cluster the landed lamps made new grows out of the held light; one that lit the board
      // before keeps its own light.
      if ((cluster.cells & previous_lamps) == 0) {
        lamp.energy *= 1.0f - HANDOFF_CLUSTER_SHARE * h;
        point += (held_light_->get_position() - point) * (HANDOFF_PULL * h);
      }
    }
    _configure_light(*light, point, lamp.radius, lamp.energy);
  }
}

void LumenLighting::sync_sweep_light(const LumenPlay& game, engine::Vector2 sweep_sum,
                                     float sweep_weight, double delta) {
  if (sweep_weight <= SWEEP_MIN_WEIGHT) {
    if (clear_light_->is_enabled()) clear_light_->set_enabled(false);
    return;
  }
  const engine::Vector2 target = sweep_sum / sweep_weight;
  engine::Vector2 point = target;
  if (clear_light_->is_enabled()) {
    const engine::Vector2 from = clear_light_->get_position();
    point = from + (target - from) * sweep_follow(delta);
  }
  const SweepLight sweep = sweep_light(sweep_weight, game.reduced_motion);
  _configure_light(*clear_light_, point, sweep.radius, sweep.energy);
}

void LumenLighting::_sync_edge_fill(const LumenPlay& game, std::uint64_t opaque_mask,
                                    std::uint64_t lamp_mask, std::uint64_t dim_lamp_mask) {
  std::size_t used = 0;
  const board::BoardModel* model = game.model;
  const engine::Vector2 half{CELL_SIZE / 2.0f, CELL_SIZE / 2.0f};
  for (int i = 0; i < GRID_SIZE * GRID_SIZE && model != nullptr && lamp_mask != 0; ++i) {
    // The dark blocks; a clearing cell is dark but empty and takes no fill.
    if ((opaque_mask & cell_bit(i)) == 0 || !model->occupied[std::size_t(i)]) continue;
    const std::optional<EdgeFill> fill = edge_fill_for(i, lamp_mask, dim_lamp_mask);
    if (!fill) continue;
    const int key = edge_direction_key(fill->dx, fill->dy);
    std::shared_ptr<engine::ShaderMaterial>& paint = edge_materials_[key];
    if (paint == nullptr) {
      paint = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(kEdgeFill));
      // The board's lights leave the fills out (their light mask): only the ambient reaches them.
      paint->set_unshaded(true);
      paint->set_shader_parameter("ambient",
                                  ambient_ ? ambient_->get_color() : engine::Color{1, 1, 1, 1});
      paint->set_shader_parameter(
          "lamp_direction", engine::Vector2(float(fill->dx), float(fill->dy)).normalized());
    }
    if (used == edge_fills_.size()) {
      engine::ColorRect* rect = make_child<engine::ColorRect>();
      rect->set_mouse_filter(engine::MouseFilter::Ignore);
      rect->set_z_index(EDGE_FILL_Z);
      rect->set_size({CELL_SIZE, CELL_SIZE});
      edge_fills_.push_back(rect);
    }
    engine::ColorRect* rect = edge_fills_[used++];
    const engine::Vector2 corner = board_cell_center(game.board_position, i) - half;
    if (!(rect->get_position() == corner)) rect->set_position(corner);
    if (rect->get_material() != paint) rect->set_material(paint);
    const engine::Color alpha{1.0f, 1.0f, 1.0f, fill->alpha};
    if (!(rect->get_modulate() == alpha)) rect->set_modulate(alpha);
    if (!rect->is_visible()) rect->show();
  }
  for (std::size_t i = used; i < edge_fills_.size(); ++i) {
    if (edge_fills_[i]->is_visible()) edge_fills_[i]->hide();
  }
}

}  // namespace themes::lumen
