/*
 * Connects the play view to the Lumen stage and its flash tiles. Each sync works out whether the
 * look is selected and in play, makes both nodes on first need, resets them when play stops, and
 * then updates the heads-up materials. Line clears take two steps: the result is stored first, and
 * the clear sound then turns it into one sweep shared by the lights, the tiles and the transition
 * time.
 */
#include "themes/lumen/stage/lumen_hooks.hpp"

#include <initializer_list>

#include "engine/render/label.hpp"
#include "engine/render/simple_controls.hpp"
#include "shell/icons/minimal_icon.hpp"
#include "themes/lumen/art.hpp"
#include "themes/lumen/materials/lumen_art.hpp"
#include "themes/lumen/stage/lumen_clear.hpp"
#include "themes/lumen/stage/lumen_lighting.hpp"

namespace themes::lumen {

namespace {

constexpr std::uint32_t kPlainMask = 1;

// Accepts null, so callers can pass view nodes that may not exist, and writes only on a change.
void set_light_mask(engine::CanvasItem* item, std::uint32_t mask) {
  if (item != nullptr && item->get_light_mask() != mask) item->set_light_mask(mask);
}

// A look's heads-up material goes on an item that wears none, and comes off only an item that
// wears exactly it.
void follow(engine::CanvasItem* item, bool selected,
            const std::shared_ptr<engine::ShaderMaterial>& material) {
  // An item wearing some other material is left alone in both directions.
  if (item == nullptr || !material) return;
  if (selected && !item->get_material()) {
    item->set_material(material);
  } else if (!selected && item->get_material() == material) {
    item->set_material(nullptr);
  }
}

}  // namespace

LumenHooks::LumenHooks(const play::PlayView& view, engine::Node& host, double& clear_transition)
    : view_(view), host_(host), clear_transition_(clear_transition) {
  // Writes through the caller's reference, so the reader has a valid time before any clear has
  // run.
  clear_transition_ = DEFAULT_CLEAR_TRANSITION;
}

bool LumenHooks::selected() const {
  return view_.look_id() == LumenTheme::ID;
}

// Settings opened from a running game count as playing, so opening them does not reset the stage.
bool LumenHooks::playing() const {
  const std::string& mode = view_.shell_mode();
  return mode == "play" || mode == "result" || view_.is_settings_from_game();
}

void LumenHooks::sync(double delta, engine::CanvasItem* stage_backdrop) {
  // 1.
  const bool is_selected = selected();
  const bool active = is_selected && playing();
  // 2.
  const std::uint32_t mask = is_selected ? std::uint32_t(LumenTheme::RECEIVER_MASK) : kPlainMask;
  set_light_mask(view_.board_nodes().frame, mask);
  set_light_mask(stage_backdrop, mask);
  // 3. The clear's flash tiles are made beside the stage.
  if (active && stage_ == nullptr) {
    // Both nodes are made together; the code below tests only stage_ before it uses clear_.
    stage_ = host_.add_child(std::make_unique<LumenLighting>());
    clear_ = host_.add_child(std::make_unique<LumenClear>());
  }
  // 4.
  if (stage_ != nullptr) {
    // Runs once on leaving play, as the stage's reset drops its active flag. It goes through the
    // hooks' own reset so that the pending clear, the transition time and the tiles go too.
    if (!active && stage_->active) reset();
    const LumenPlay play = LumenPlay::from(view_);
    stage_->sync(play, delta, active);
    if (active) clear_->sync(play, delta);
  }
  // 5.
  sync_hud(is_selected);
}

void LumenHooks::sync_hud(bool is_selected) {
  // 1. Before the look has shown once, nothing here is touched.
  if (!is_selected && !unshaded_hud_) return;
  // 2.
  if (is_selected && !unshaded_hud_) {
    // Made once and then kept, since follow recognises an item to undress by this exact material.
    unshaded_hud_ = std::make_shared<engine::ShaderMaterial>();
    unshaded_hud_->set_unshaded(true);
    lettering_ = LumenArt::lettering_material();
  }
  // 3. Both parameters are written only when they change.
  if (is_selected) {
    const float wetness = stage_ != nullptr ? stage_->weather_wetness() : 0.0f;
    // text_wetness_ starts at -1, so the first reading is written even when it is 0.
    if (wetness != text_wetness_) {
      text_wetness_ = wetness;
      lettering_->set_shader_parameter("wetness", wetness);
    }
    const bool reduced = view_.reduced_motion();
    // text_animate_ holds the opposite of reduced motion, so equal values mean the setting has
    // changed.
    if (text_animate_ == reduced) {
      text_animate_ = !reduced;
      lettering_->set_shader_parameter("animate", text_animate_);
    }
  }
  // 4.
  const play::HudNodes hud = view_.hud_nodes();
  for (engine::CanvasItem* item : std::initializer_list<engine::CanvasItem*>{
           hud.score_label, hud.best_label, hud.multiplier_badge, hud.combo_number,
           hud.line_title}) {
    follow(item, is_selected, lettering_);
  }
  // 5. They keep their own colours under the Lumen lights.
  engine::CanvasItem* glyph =
      hud.gear != nullptr ? hud.gear->get_node_as<engine::CanvasItem>("SculptedGlyph") : nullptr;
  for (engine::CanvasItem* item : std::initializer_list<engine::CanvasItem*>{
           hud.crown, hud.gear, glyph}) {
    follow(item, is_selected, unshaded_hud_);
  }
}

// Needs a clear stored beforehand and uses it up, so a second sound without a new clear does
// nothing. Lights and tiles get the same cells, delays and hold, which keeps them in step.
void LumenHooks::play_clear(bool reward, int notes, double beat) {
  // 1.
  if (stage_ == nullptr || !pending_clear_) return;
  // 2. and 3.
  const ClearSweep sweep =
      plan_clear_sweep(*pending_clear_, reward, notes, beat, view_.reduced_motion());
  // 4.
  stage_->begin_clear(sweep.cells, sweep.delays, sweep.hold);
  clear_->start(LumenPlay::from(view_), sweep.cells, sweep.delays, sweep.hold);
  // 5.
  if (sweep.flash_delay >= 0.0) stage_->board_flash(sweep.flash_delay);
  // 6.
  clear_transition_ = sweep.transition;
  // 7.
  pending_clear_.reset();
}

void LumenHooks::reset() {
  pending_clear_.reset();
  clear_transition_ = DEFAULT_CLEAR_TRANSITION;
  // The landing slot and its progress are the game's; the look link puts them back.
  if (stage_ != nullptr) stage_->reset();
  if (clear_ != nullptr) clear_->reset();
}

void LumenHooks::placement(const std::vector<int>& cells) {
  // The empty check also guards the division by the cell count below.
  if (stage_ == nullptr || !selected() || cells.empty()) return;
  engine::Vector2 sum;
  for (int cell : cells) sum += view_.cell_center(cell);
  stage_->placement_pulse(sum / float(cells.size()));
  stage_->mark_landed(LumenPlay::from(view_), cells);
}

// Call it while the held light is still on: the stage takes the starting energy from that light.
void LumenHooks::begin_light_handoff(const std::vector<int>& cells) {
  if (stage_ != nullptr) stage_->begin_light_handoff(LumenPlay::from(view_), cells);
}

}  // namespace themes::lumen
