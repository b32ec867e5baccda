/*
 * Draws combo stamps into two offscreen masks and shows the current one on every bound clay
 * material. ComboPaintRules holds the state and decides when to stamp, which mask to write and how
 * opaque the paint is; this class carries that out on the GPU. tick feeds the rules with play and
 * starts a _bake flow when they ask for one; preview_demo and warm_up run the same flow. setup has
 * to come first, as it sets the view, the rules and the empty mask the rest relies on.
 */
#include "themes/zudev/combo_paint/combo_paint.hpp"

#include "engine/core/log.hpp"
#include "engine/os/secure_random.hpp"
#include "engine/render/image.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/texture.hpp"
#include "engine/render3d/material_3d.hpp"
#include "engine/time/awaiters.hpp"
#include "engine/time/clock.hpp"
#include "engine/time/flow.hpp"
#include "themes/zudev/view/clay_view.hpp"

namespace themes {
namespace {

using C = ComboPaintConstants;

// Converts the whole fixed-size array, unused entries included; how many of them count is sent
// separately as stamp_count.
std::vector<engine::ShaderVec4> vec4s(const std::array<engine::Vector4, C::MAX_STAMPS>& values) {
  std::vector<engine::ShaderVec4> out;
  for (const engine::Vector4& v : values) out.push_back({v.x, v.y, v.z, v.w});
  return out;
}

}  // namespace

ComboPaint::ComboPaint(SeedSource seed_source)
    : ClayComboPaint("ComboPaint"), seed_source_(std::move(seed_source)) {
  // A caller can pass its own source to get a repeatable paint sequence; without one the seed is
  // random.
  if (!seed_source_) seed_source_ = engine::secure_random_u64;
}

ComboPaint::~ComboPaint() = default;

// When the shader fails, layers stays empty: _bake then returns at once and _mask answers with the
// empty texture, so no other method needs a check of its own.
void ComboPaint::setup(ClayView& owner_view) {
  view = &owner_view;
  rules = ComboPaintRules(seed_source_());
  empty = engine::Texture::from_image(engine::Image::filled(1, 1, 0x00000000u));
  stamp_shader = engine::Shader::load("themes/zudev/combo_stamp");
  if (!stamp_shader || !stamp_shader->is_valid()) {
    // The loader has reported it; the surfaces keep the empty mask and play goes on.
    stamp_shader.reset();
    return;
  }
  for (int index = 0; index < 2; ++index) {
    auto* layer = make_child<engine::OffscreenCanvas>("ComboMask" + std::to_string(index));
    layer->set_size(C::MASK_WIDTH, C::MASK_HEIGHT);
    layer->set_update_mode(engine::OffscreenUpdate::OnDemand);
    layer->mark_updated();  // rendering starts switched off
    auto brush = std::make_shared<engine::ShaderMaterial>(stamp_shader);
    // The brush replaces the mask's content instead of blending onto it; earlier paint survives
    // only because the shader is given it as previous_mask.
    brush->set_blend_mode(engine::BlendMode::Opaque);
    brush->set_shader_parameter("previous_mask", engine::ShaderTexture{empty});
    auto* rect = layer->make_child<engine::ColorRect>(engine::Color(1, 1, 1, 1));
    rect->set_size({static_cast<float>(C::MASK_WIDTH), static_cast<float>(C::MASK_HEIGHT)});
    rect->set_material(brush);
    layers.push_back(layer);
    brushes.push_back(std::move(brush));
  }
}

// A material bound late gets the current mask and opacity at once. The palette and the area reach
// only materials already bound, so apply_palette and layout have to follow.
void ComboPaint::bind_material(std::shared_ptr<engine::Material3D> material) {
  material->set_shader_parameter("combo_paint", engine::ShaderTexture{_mask(rules.current)});
  material->set_shader_parameter("combo_opacity", rules.opacity);
  targets.push_back(std::move(material));
}

// At most three colours are sent; a shorter palette leaves the remaining parameters as they were.
void ComboPaint::apply_palette(const std::vector<engine::Color>& palette) {
  for (const auto& material : targets)
    for (std::size_t k = 0; k < palette.size() && k < 3; ++k)
      material->set_shader_parameter("combo_colour_" + std::to_string(k), palette[k]);
}

void ComboPaint::layout() {
  if (view == nullptr || view->game == nullptr) return;
  rules.layout(view->game->logical_size(), view->game->board_position());
  // The display reaches past the extent by BLEED on both sides, hence twice: were BLEED 10, an
  // extent 300 wide would give 320.
  const engine::Vector2 display = rules.extent + engine::Vector2{2.0f * ClayView::BLEED, 2.0f * ClayView::BLEED};
  const engine::Vector4 area = combo_area(rules.extent, display, ClayView::BLEED);
  for (const auto& material : targets)
    material->set_shader_parameter("combo_area", engine::ShaderVec4{area.x, area.y, area.z, area.w});
}

// An index outside the layers, -1 included, means no paint; _show(-1) relies on this to clear the
// surfaces.
std::shared_ptr<engine::Texture> ComboPaint::_mask(int index) const {
  if (index < 0 || index >= static_cast<int>(layers.size())) return empty;
  return layers[static_cast<std::size_t>(index)]->texture();
}

void ComboPaint::_show(int index) {
  for (const auto& material : targets)
    material->set_shader_parameter("combo_paint", engine::ShaderTexture{_mask(index)});
}

// The clock goes along because it is held back while the paint is unseen: paint that has just
// become visible would otherwise start from an old value.
void ComboPaint::_send_opacity() {
  for (const auto& material : targets) material->set_shader_parameter("combo_opacity", rules.opacity);
  _send_clock();
}

void ComboPaint::_send_clock() {
  // Unseen paint reads no clock: a surface whose values stand still keeps its picture (the 3D
  // renderer redraws a body whose values change, full-screen floor included).
  if (rules.opacity <= 0.0f) return;
  const float clock = rules.surface_clock();
  for (const auto& material : targets) material->set_shader_parameter("combo_clock", clock);
}

bool ComboPaint::_playing() const {
  const ClayViewGame* game = view ? view->game : nullptr;
  return game != nullptr && game->shell_mode() == "play" && !game->shell_busy() && !game->settings_from_game() &&
         !game->developer_open();
}

// Takes the brush through one bake with no combo and no requested stamps, so its first use falls
// into the warm-up and not into play; reset then removes every trace.
engine::Task<> ComboPaint::warm_up() {
  co_await _bake(0, {}, false, 0);
  reset();
}

void ComboPaint::tick(float delta) {
  if (view == nullptr || view->game == nullptr) return;
  const ComboPaintPlay play{view->game->combo_level(), _playing(), view->game->reduced_motion()};
  // Remembered so that the opacity is sent only when the tick has changed it.
  const float was = rules.opacity;
  const ComboTickResult result = rules.tick(delta, play);
  _send_clock();
  if (result.idle_drop) {
    _show(-1);
    if (rules.opacity != was) _send_opacity();
  }
  // spawn_animate carries two answers: whether it is set says that a stamp is due, its value
  // whether the stamp grows. A set false still bakes.
  if (result.spawn_animate && get_tree() != nullptr)
    engine::start_flow(*this, _bake(play.combo_level, {}, *result.spawn_animate, 1));
}

// The forced centres are taken by value because the flow outlives the call that started it.
// Without both layers or a tree nothing is begun, and the rules are not told of a bake.
engine::Task<> ComboPaint::_bake(int level, std::vector<engine::Vector2> forced, bool animate, int count) {
  if (layers.size() != 2 || get_tree() == nullptr) co_return;
  engine::SceneTree& tree = *get_tree();
  const bool reduced = view->game->reduced_motion();
  const ComboBakePlan plan = rules.begin_bake(level, forced, animate, count, reduced);
  for (const ComboCrumbRequest& crumb : plan.crumbs) {
    // A pigment past the end of the palette gives white crumbs.
    const engine::Color tint = crumb.pigment < static_cast<int>(view->palette.size())
                                   ? view->palette[static_cast<std::size_t>(crumb.pigment)]
                                   : engine::Color(1, 1, 1, 1);
    view->emit_combo_crumbs(crumb.centre, tint);
  }
  engine::OffscreenCanvas& layer = *layers[static_cast<std::size_t>(plan.write_index)];
  engine::ShaderMaterial& brush = *brushes[static_cast<std::size_t>(plan.write_index)];
  // The shader reads the base mask while it draws into the write mask, so each frame of the growth
  // starts from the same earlier paint and stamps do not pile up.
  brush.set_shader_parameter("previous_mask", engine::ShaderTexture{_mask(plan.base)});
  brush.set_shader_parameter("logical_extent", rules.extent);
  brush.set_shader_parameter("shapes", vec4s(plan.shapes));
  brush.set_shader_parameter("styles", vec4s(plan.styles));
  brush.set_shader_parameter("colours", std::vector<engine::Color>(plan.colours.begin(), plan.colours.end()));
  brush.set_shader_parameter("stamp_count", plan.count);
  brush.set_shader_parameter("paint_clock", plan.paint_clock);
  // The birth time is packed by the same function as a stamp colour, and only its green and blue
  // channels are passed on.
  const engine::Color dry = combo_stamp_colour(0, 0, plan.dry_birth);
  brush.set_shader_parameter("dry_birth", engine::Vector2{dry.g, dry.b});
  const std::uint64_t started = engine::ticks_usec();
  ComboFrameOutcome outcome = ComboFrameOutcome::Again;
  while (outcome == ComboFrameOutcome::Again) {
    // Growth follows elapsed time and not the number of frames: 250000 microseconds are 0.25
    // seconds, however many frames that took.
    const float progress = rules.morph_at(plan, static_cast<double>(engine::ticks_usec() - started) * 1e-6);
    brush.set_shader_parameter("morph_amount", progress);
    layer.request_update();
    ++debug_renders;
    co_await engine::frame_drawn(tree);
    const float was = rules.opacity;
    // The rules hear of a frame only once it is drawn, so the surfaces are not switched to a mask
    // that has no picture yet.
    outcome = rules.frame_drawn(plan, progress);
    // A stale bake leaves without showing its mask or touching the layer and brush again.
    if (outcome == ComboFrameOutcome::Stale) co_return;
    _show(rules.current);
    if (rules.opacity != was) _send_opacity();
  }
  // The finished mask stops rendering and keeps its picture, and the brush lets go of the base
  // mask.
  layer.mark_updated();
  brush.set_shader_parameter("previous_mask", engine::ShaderTexture{empty});
}

// Also ends any pending redraw of the masks, so nothing is painted after the surfaces have gone
// back to the empty one.
void ComboPaint::reset() {
  const float was = rules.opacity;
  rules.reset();
  if (rules.opacity != was) _send_opacity();
  for (engine::OffscreenCanvas* layer : layers) layer->mark_updated();
  for (const auto& brush : brushes) brush->set_shader_parameter("previous_mask", engine::ShaderTexture{empty});
  _show(-1);
}

engine::Task<> ComboPaint::preview_demo() {
  const int generation = rules.begin_demo();
  const bool reduced = view != nullptr && view->game != nullptr && view->game->reduced_motion();
  for (int batch = 0; batch < C::DEMO_BATCHES; ++batch) {
    // Checked before and after each bake, since the generation can change during the wait. A demo
    // that has been replaced returns without end_demo, which would otherwise disturb the state
    // that followed it.
    if (rules.generation != generation) co_return;
    ComboPaintRules::DemoBatch step = rules.demo_batch(batch, reduced);
    co_await _bake(C::DEMO_LEVEL, std::move(step.forced), step.animate, step.count);
    if (rules.generation != generation) co_return;
  }
  rules.end_demo();
}

ComboPaintReport ComboPaint::report() const {
  ComboPaintReport out;
  out.stamps = rules.debug_stamps;
  out.large_stamps = rules.debug_large_stamps;
  out.bakes = rules.debug_bakes;
  out.baking = rules.busy;
  out.morph = rules.morph_progress;
  // Without a view or game the interval keeps its default, while the counters are still reported.
  if (view != nullptr && view->game != nullptr) out.mean_interval_seconds = combo_spawn_interval(view->game->combo_level());
  return out;
}

}  // namespace themes
