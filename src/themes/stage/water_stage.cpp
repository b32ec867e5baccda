/*
 * Runs the water look of the stage: a model keeps the state of the fish, the bubbles, the bubble
 * streams and the pops, and the scene layers show what it holds. Once a frame the sync hands the
 * model the view's state, advances it, then copies visibility, poses and instances out to the
 * layers and the clock and ripples to the shared materials. Game events go into the same model and
 * upload straight away, so the layers hold the new records without waiting for the next sync. The
 * placement and clear events do nothing while the board look is not water.
 */
#include "themes/stage/water_stage.hpp"

#include "themes/art/wasser/water_art.hpp"
#include "themes/art/wasser/water_layers.hpp"
#include "themes/shared/combo_visuals.hpp"
#include "themes/stage/stage_backdrop_rect.hpp"
#include "themes/wasser/theme.hpp"

namespace themes {

// Layers start hidden and pass into the node tree, which owns them; the pointers kept here are
// borrowed. A seed gives the model a fixed start, otherwise it is built with its default.
WaterStage::WaterStage(const play::PlayView& view, engine::Node& host,
                       std::optional<std::uint64_t> seed)
    : view_(view), model_(seed ? water::WaterStageModel(*seed) : water::WaterStageModel()) {
  // With no board frame node no defocused frame is made, which is why the sync tests the pointer
  // before using it.
  if (engine::Control* board_frame = view_.board_nodes().frame) {
    auto frame = std::make_unique<StageBackdropRect>();
    frame->set_name("DefocusedWaterFrame");
    frame->set_position({-48, -48});
    // Spans -48 to 658 on both axes of the board frame node, so the hole below, 100 to 606 in the
    // rectangle's own units, leaves 100 units on every side.
    frame->set_size({706, 706});
    // Its shader draws nothing deeper than 96 units inside the edge, so the middle is left out
    // (four units short of that).
    frame->set_hole(engine::Rect2{100, 100, 506, 506});
    frame->set_mouse_filter(engine::MouseFilter::Ignore);
    auto paint = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(WaterArt::FRAME));
    paint->set_unshaded(true);
    frame->set_material(paint);
    frame->hide();
    frame_ = board_frame->add_child(std::move(frame));
  }
  auto fish = std::make_unique<WaterFishLayer>();
  fish->set_z_index(FISH_Z);
  fish->hide();
  fish_ = host.add_child(std::move(fish));
  auto bubbles = std::make_unique<WaterPoolLayer>("LivingWaterBubbles", water::Bubbles::LIMIT,
                                                  WaterArt::BUBBLE);
  bubbles->set_z_index(BUBBLES_Z);
  bubbles->hide();
  bubbles_ = host.add_child(std::move(bubbles));
  auto jets = std::make_unique<WaterPoolLayer>("WaterBubbleStreams", water::Jets::LIMIT,
                                               WaterArt::BUBBLE);
  // One step above the pops, so streams draw over them although the pop layer joins the host
  // later.
  jets->set_z_index(CLEAR_Z + 1);
  jets->hide();
  jets_ = host.add_child(std::move(jets));
  // Room for a full pool of rings, each drawn in its pieces.
  auto burst = std::make_unique<WaterPoolLayer>(
      "WaterPopPool", water::Burst::LIMIT * water::Burst::RING_PIECES, WaterArt::BURST);
  burst->set_z_index(CLEAR_Z);
  burst->hide();
  burst_ = host.add_child(std::move(burst));
}

// The model must be updated before any layer is touched, since the visibility, poses and instances
// below are read back from it. The returned offset is what the layer update gave, passed on
// unchanged.
engine::Vector2 WaterStage::sync(const WaterFrame& f) {
  const BoardLook& look = view_.board_look();
  water::LayerFrame frame;
  frame.active = look.water;
  frame.area = f.area;
  frame.moving = f.moving;
  frame.settings_open = view_.is_settings_from_game();
  frame.in_play = view_.shell_mode() == "play";
  frame.reduced_motion = view_.reduced_motion();
  // A preview combo, when set, takes the place of the view's real level.
  frame.combo = preview_combo_.value_or(view_.combo_level());
  frame.combo_energy = f.energy;
  frame.clock = f.clock;
  frame.delta = f.delta;
  const engine::Vector2 offset = model_.update_layers(frame);
  model_.step_pools(f.delta);

  const float motion = f.moving ? 1.0f : 0.0f;
  if (frame_ != nullptr && frame_->is_visible() != model_.frame_shown()) {
    frame_->set_visible(model_.frame_shown());
  }
  const bool fish_shown = model_.fish().count() > 0;
  if (fish_->is_visible() != fish_shown) fish_->set_visible(fish_shown);
  // Poses are handed over only when the model reports a change, so resting fish cost no redraw.
  if (model_.fish_redraw()) fish_->set_poses(model_.fish().poses());
  if (bubbles_->is_visible() != model_.bubbles().shown()) bubbles_->set_visible(model_.bubbles().shown());
  bubbles_->set_position(model_.bubbles().origin());
  // The bubbles follow their own moving flag, not the frame's motion value that the streams and
  // pops get.
  bubbles_->feed(float(f.clock), model_.bubbles().moving() ? 1.0f : 0.0f);
  if (jets_->is_visible() != model_.jets().shown()) jets_->set_visible(model_.jets().shown());
  jets_->feed(float(f.clock), motion);
  if (burst_->is_visible() != model_.burst_shown()) burst_->set_visible(model_.burst_shown());
  burst_->feed(float(f.clock), motion);
  upload();

  // `sync_ripples` and the shared uniforms, while the look's materials are the water kind.
  if (look.lux == WaterTheme::MATERIAL_KIND) {
    WaterArt::sync_ripples(model_.ripples().upload());
    WaterArt::sync_floor_drift(float(f.clock), motion);
    // A placement's ring: its radius and the strength it has left, none past its first second.
    const float power = f.moving ? f.impact_power : 0.0f;
    // Fades linearly: at age 0.25 with power 0.8 the strength is 0.75 * 0.8 = 0.6 and the radius
    // 0.15. When the stage is not moving the power is zero, and so is the strength.
    const float strength = power != 0.0f && f.impact_age < 1.0f ? (1.0f - f.impact_age) * power : 0.0f;
    const engine::ShaderVec4 ring{f.impact_origin.x, f.impact_origin.y, 0.6f * f.impact_age, strength};
    // A local list, so adding the tile material leaves the floor materials' own list as it was.
    std::vector<std::shared_ptr<engine::ShaderMaterial>> materials = WaterArt::floor_materials();
    materials.push_back(WaterArt::tile_material());
    for (const std::shared_ptr<engine::ShaderMaterial>& m : materials) {
      m->set_shader_parameter("motion", motion);
      m->set_shader_parameter("clock", float(f.clock));
      m->set_shader_parameter("energy", f.energy);
      m->set_shader_parameter("impact_ring", ring);
    }
    WaterArt::tile_material()->set_shader_parameter("hand", f.hand);
  }
  return offset;
}

// One scratch list serves the three pools in turn, so it must be cleared before each is filled.
void WaterStage::upload() {
  scratch_.clear();
  for (const water::Bubble& b : model_.bubbles().records()) scratch_.push_back(model_.bubbles().instance(b));
  bubbles_->upload(scratch_);
  scratch_.clear();
  // A record whose delay still runs draws nothing (a stream bubble is at zero alpha, a pop
  // discards every pixel), yet its quad would be set up and shaded: it waits off the list. A
  // full board clear queues hundreds of them at once.
  for (const water::JetBubble& b : model_.jets().records()) {
    if (b.t > 0.0) scratch_.push_back(water::Jets::instance(b));
  }
  jets_->upload(scratch_);
  scratch_.clear();
  for (const water::BurstRecord& r : model_.burst().particles()) {
    // Zero counts as started here, unlike for the streams above. One record may append several
    // instances, hence the layer's room for a ring's pieces.
    if (r.t >= 0.0) water::Burst::append_instances(r, scratch_);
  }
  burst_->upload(scratch_);
}

void WaterStage::placement(engine::Vector2 center, engine::Color tint, int lines) {
  if (!view_.board_look().water) return;
  const std::optional<engine::Vector2> uv = view_.screen_point(center);
  // When the view has no screen point for the centre, the middle of the screen stands in.
  model_.placement(center, uv.value_or(engine::Vector2{0.5f, 0.5f}), tint,
                   view_.screen_colors().accent, lines, view_.reduced_motion());
  upload();
}

// Delays pair with the cleared cells by position in the result's order, not by cell index.
void WaterStage::line_clear(const board::ClearResult& result, const std::vector<double>& delays) {
  if (!view_.board_look().water) return;
  std::vector<int> indices(result.indices.begin(), result.indices.end());
  const board::BoardModel& board = view_.model();
  // These callbacks hold references to locals and arguments of this call, so the model may use
  // them only until it returns.
  water::ClearCells cells{
      indices, [this](int i) { return view_.cell_center(i); },
      [&board](int i) { return board.placed_colors[std::size_t(i)]; },
      [&](int i) {
        for (std::size_t k = 0; k < indices.size(); ++k) {
          // The first match wins, and a cell beyond the end of the delays gets none: for cells 12
          // and 13 with the single delay 0.1, cell 13 starts at 0.
          if (indices[k] == i) return k < delays.size() ? delays[k] : 0.0;
        }
        return 0.0;
      },
      [this](engine::Vector2 p) { return view_.screen_point(p); }};
  model_.line_clear(cells, view_.screen_colors().accent, view_.reduced_motion());
  upload();
}

void WaterStage::board_clear() {
  // Reduced motion skips this effect altogether, while the other two events pass the setting on to
  // the model.
  if (!view_.board_look().water || view_.reduced_motion()) return;
  const engine::Vector2 point = view_.board_rect().position + engine::Vector2{295, 295};
  const std::optional<engine::Vector2> uv = view_.screen_point(point);
  model_.board_clear(point, uv.value_or(engine::Vector2{0.5f, 0.5f}), view_.screen_colors().accent);
  upload();
}

// Drops the streams alone; bubbles and pops stay. The upload takes them off the layer at once.
void WaterStage::empty_jets() {
  model_.jets().clear();
  upload();
}

// Visibility is left alone here and follows at the next sync.
void WaterStage::reset() {
  model_.reset();
  upload();
}

}  // namespace themes
