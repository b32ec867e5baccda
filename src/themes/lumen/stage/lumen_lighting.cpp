/*
 * Builds and drives the Lumen light stage. Its sync advances the clock, combo and weather first,
 * then the board, held piece, halos, impulses and thunder, and only then lets the weather work on
 * the finished lamps before mist and rain are drawn. Cues such as a placement, a landing or a
 * clear mostly just record start times on the stage clock, which later syncs turn into light.
 * Nodes are made once and hidden between uses, and reset returns the stage to its idle state.
 */
#include "themes/lumen/stage/lumen_lighting.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/os/rng.hpp"
#include "engine/os/secure_random.hpp"
#include "engine/render/shader.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/lumen/art.hpp"

namespace themes::lumen {

namespace {

constexpr std::string_view kRainMist = "themes/lumen/rain_mist";
constexpr engine::Color kContactShade{0.005f, 0.005f, 0.006f, 0.66f};
constexpr float kHaloMargin = 84.0f;  // 42 units of glow on every side of the piece

bool finite(engine::Vector2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

LumenLighting::LumenLighting() {
  set_name("LumenLighting");
}

// The built_ flag keeps a second entry into the tree from making the children again.
void LumenLighting::_enter_tree() {
  if (!built_) build_children();
}

// Makes everything that does not depend on the board; the board casters and raised shadows wait
// for the first enabled sync. The lights must exist before reflection_lights_ collects them, and
// the cloud light before the thunder that holds it.
void LumenLighting::build_children() {
  built_ = true;
  // 1.
  hide();
  // 2.
  ambient_ = make_child<engine::CanvasModulate>();
  ambient_->set_color(_ambient_color(AMBIENT));
  // 3.
  overlay_paint_ = std::make_shared<engine::ShaderMaterial>();
  overlay_paint_->set_unshaded(true);
  flash_overlay_ = make_child<engine::ColorRect>();
  flash_overlay_->set_name("LumenFlash");
  flash_overlay_->set_mouse_filter(engine::MouseFilter::Ignore);
  flash_overlay_->set_z_index(FLASH_Z);
  flash_overlay_->set_material(overlay_paint_);
  flash_overlay_->hide();
  // 4. The receiver bit belongs in the shadow mask as well: a renderer may test the receiving
  // item's mask as well as the occluder's when it samples shadows.
  for (int i = 0; i < BOARD_LIGHT_LIMIT; ++i) {
    engine::PointLight2D* light = _create_light(true);
    light->set_shadow_item_cull_mask(ART_RECEIVER_MASK | BOARD_SHADOW_MASK);
    light->set_height(BOARD_LIGHT_HEIGHT);
    board_lights_.push_back(light);
  }
  // 5.
  held_light_ = _create_light(false);
  // Only a starting height: _sync_held lowers it as a lamp lands.
  held_light_->set_height(HELD_LIGHT_HEIGHT);
  held_light_->set_color(HELD_LIGHT_COLOR);
  held_light_->set_texture(overhead_texture());
  // 6.
  reflection_lights_ = board_lights_;
  // The order is board lights, held light, cloud light, and lamp_samples returns its samples in
  // that order.
  reflection_lights_.push_back(held_light_);
  // 7. The thunder raises and colours its light itself.
  cloud_light_ = _create_light(false);
  cloud_light_->set_name("DistantCloudLight");
  cloud_light_->set_texture(overhead_texture());
  engine::Rng thunder_rng;
  // Seeded from the system's random source, so storms differ between runs; seed_thunder replaces
  // this with a repeatable one.
  thunder_rng.seed(engine::secure_random_u64());
  thunder_ = std::make_unique<Thunder>(*cloud_light_, thunder_rng);
  reflection_lights_.push_back(cloud_light_);
  // 8. (the weather is a member)
  // 9.
  place_light_ = _create_light(false);
  // 10.
  clear_light_ = _create_light(false);
  clear_light_->set_height(CLEAR_LIGHT_HEIGHT);
  // 11.
  contact_paint_ = std::make_shared<engine::ShaderMaterial>();
  contact_paint_->set_unshaded(true);
  // Casters and contacts are made in equal number, so _sync_held can use one running count as the
  // index into both and stops at the same limit.
  for (int i = 0; i < HELD_CELL_LIMIT; ++i) {
    held_casters_.push_back(_create_caster());
    engine::Sprite* contact = make_child<engine::Sprite>();
    contact->set_texture(radial_texture());
    contact->set_material(contact_paint_);
    contact->set_self_modulate(kContactShade);
    contact->set_z_index(CONTACT_Z);
    contact->hide();
    held_contacts_.push_back(contact);
  }
  // 12.
  halo_paint_ = std::make_shared<engine::ShaderMaterial>();
  halo_paint_->set_blend_mode(engine::BlendMode::Add);
  halo_paint_->set_unshaded(true);
  // One halo per tray slot, found by the slot's own index.
  for (int i = 0; i < TRAY_SLOTS; ++i) {
    engine::Sprite* halo = make_child<engine::Sprite>();
    halo->set_texture(radial_texture());
    halo->set_self_modulate({LAMP_COLOR.r, LAMP_COLOR.g, LAMP_COLOR.b, HALO_ALPHA});
    halo->set_material(halo_paint_);
    halo->set_z_index(HALO_Z);
    halo->hide();
    tray_halos_.push_back(halo);
  }
}

// Called once, from the first enabled sync. It has to come before _sync_held, which uses
// raised_shadows_ without a null check.
void LumenLighting::build_board_casters() {
  for (int i = 0; i < GRID_SIZE * GRID_SIZE; ++i) board_casters_.push_back(_create_caster());
  raised_shadows_ = make_child<RaisedShadows>();
  raised_shadows_->set_z_index(RAISED_SHADOWS_Z);
  raised_shadows_->configure(GRID_SIZE, STEP, CELL_SIZE);
}

// The order of the steps matters: powers and weather are advanced before the lights that read
// them, and every lamp in reflection_lights_ is set before weather_.apply receives the list.
void LumenLighting::sync(const LumenPlay& game, double delta, bool enabled) {
  // 1.
  if (!enabled) {
    // Resets only on the change from active to inactive; further disabled syncs return at once.
    if (active) reset();
    return;
  }
  if (!built_) build_children();
  // 2.
  if (!active) {
    active = true;
    show();
  }
  // 3.
  if (board_casters_.empty()) build_board_casters();
  // 4. The stage clock and the combo smoothing take the time step whole.
  const double step = std::isfinite(delta) ? std::max(delta, 0.0) : 0.0;
  // Placement, flash, clear and new-tile times are all measured against this clock. The hand-off
  // age below instead gains at most HANDOFF_MAX_STEP per sync, so one long frame cannot skip the
  // fade, and it stops at the full duration.
  clock_ += step;
  // 5.
  landing_light_age_ =
      std::min(landing_light_age_ + std::min(step, HANDOFF_MAX_STEP), LIGHT_HANDOFF_DURATION);
  // 6.
  const int combo = game.combo_level;
  // Must run before lamp_power_ is updated, as that takes the new combo_power_ as input.
  combo_power_ = combo_power_step(combo_power_, combo, step);
  lamp_power_ = lamp_combo_power(lamp_power_, combo_power_, combo);
  // 7. A released piece stays the held piece while it lands.
  const int held_index = game.held_index;
  // 8.
  weather_.advance(step, game.game_over ? 0 : combo);
  // 9.
  _sync_board(game, step);
  // 10.
  _sync_new_tiles(game);
  // 11.
  _sync_held(game, held_index);
  // 12.
  _sync_clear_preview(game);
  // 13.
  _sync_tray_halos(game, held_index);
  // 14.
  _sync_impulses(game.reduced_motion);
  // 15. Eight full steps, not the 590-unit face.
  const engine::Rect2 board_area{game.board_position,
                                 {float(GRID_SIZE) * STEP, float(GRID_SIZE) * STEP}};
  // 16.
  const bool reduced = game.reduced_motion;
  // Reduced motion or a finished game passes false here, while the time step still goes in.
  thunder_->sync(step, combo, board_area, !reduced && !game.game_over);
  // 17.
  weather_.apply(get_global_transform(), reflection_lights_, !reduced);
  // 18.
  _sync_mist(board_area);
  // 19.
  _sync_falling_rain();
  // Comes last, once every light has its on or off state for this sync.
  check_light_budget();
}

// Takes the shorter of the two lengths, so surplus lamps are left out and unused samples keep
// their default values.
std::array<LampSample, Weather::LAMP_SAMPLES> LumenLighting::lamp_samples() const {
  std::array<LampSample, Weather::LAMP_SAMPLES> samples{};
  const std::size_t n = std::min(reflection_lights_.size(), samples.size());
  for (std::size_t i = 0; i < n; ++i) samples[i] = Weather::lamp_sample(reflection_lights_[i]);
  return samples;
}

// Looks at direct children only, so a light nested deeper is not counted. Disabled lights are
// skipped.
LumenLighting::LightCount LumenLighting::count_lights() const {
  LightCount count;
  for (int i = 0; i < get_child_count(); ++i) {
    const auto* light = dynamic_cast<const engine::PointLight2D*>(get_child(i));
    if (light == nullptr || !light->is_enabled()) continue;
    ++count.lit;
    if (light->is_shadow_enabled()) ++count.shadowed;
  }
  return count;
}

void LumenLighting::check_light_budget() const {
#ifndef NDEBUG
  // The stage's own lights and the line-clear effect's borrowed lamps together must fit what
  // the platform lights one item with; past it the renderer drops lights silently.
  const LightCount count = count_lights();
  // Checked only in builds without NDEBUG; elsewhere the whole body is compiled out.
  assert(count.lit <= engine::kMaxLightsPerItem && "Lumen lights past the per-item limit");
  assert(count.shadowed <= engine::kMaxShadowLights && "Lumen shadowed lights past the limit");
#endif
}

// Can be called before anything is built: the optional nodes are null-checked and the rest sits
// behind built_. raised_shadows_ has its own check because it is made later than the other
// children.
void LumenLighting::reset() {
  // Gives the lifted piece's faces their receiver mask back; otherwise they would stay out of the
  // board lamps' light after the stage stops.
  _set_lifted_piece(nullptr);
  if (clear_preview_ != nullptr) clear_preview_->hide();
  if (falling_rain_ != nullptr) falling_rain_->hide();
  active = false;
  has_layout_ = false;
  clock_ = 0.0;
  combo_power_ = 0.0f;
  lamp_power_ = 0.0f;
  // With the clock back at 0, a start of minus the duration gives an age of exactly the full
  // duration, so neither the impulse nor the flash counts as newly begun.
  place_started_ = -PLACE_DURATION;
  flash_started_ = -FLASH_DURATION;
  landed_lamps_ = 0;
  // A full age means the hand-off is over, so the held light is not kept on by an old landing.
  landing_light_age_ = LIGHT_HANDOFF_DURATION;
  landing_light_energy_ = 0.0f;
  landing_hand_share_ = 0.0f;
  clearing_.clear();
  new_tiles_.clear();
  clusters_.clear();
  weather_.reset();
  if (rain_mist_ != nullptr) rain_mist_->hide();
  if (thunder_) thunder_->reset();
  if (built_) {
    // Goes through _set_ambient so that the edge and mist materials return to the base level as
    // well.
    _set_ambient(_ambient_color(AMBIENT));
    flash_overlay_->hide();
    for (engine::PointLight2D* light : board_lights_) light->set_enabled(false);
    held_light_->set_enabled(false);
    place_light_->set_enabled(false);
    clear_light_->set_enabled(false);
    for (engine::Sprite* halo : tray_halos_) halo->hide();
    for (engine::LightOccluder2D* caster : board_casters_) caster->hide();
    for (engine::LightOccluder2D* caster : held_casters_) caster->hide();
    for (engine::Sprite* contact : held_contacts_) contact->hide();
    if (raised_shadows_ != nullptr) raised_shadows_->hide();
  }
  hide();
}

// Builds the children first because the thunder needs the cloud light. The old thunder is
// replaced, along with whatever state it had.
void LumenLighting::seed_thunder(std::uint64_t seed) {
  if (!built_) build_children();
  engine::Rng rng;
  rng.seed(seed);
  thunder_ = std::make_unique<Thunder>(*cloud_light_, rng);
}

// The preview node is made only when there is something to highlight. From then on it is synced
// with empty or null lists too, which is how it learns that the preview has ended.
void LumenLighting::_sync_clear_preview(const LumenPlay& game) {
  const std::vector<int>* list = game.completion_highlight_indices;
  if (clear_preview_ == nullptr) {
    if (list == nullptr || list->empty()) return;
    clear_preview_ = make_child<ClearPreview>();
  }
  PreviewPlay preview;
  preview.active_piece = game.active_piece;
  preview.preview_is_valid = game.preview_is_valid;
  preview.completion_highlight_indices = list;
  preview.board_position = game.board_position;
  preview.reduced_motion = game.reduced_motion;
  clear_preview_->sync(preview);
}

// The node is made on the first rain above the threshold and only hidden afterwards. It is handed
// the weather's clock and does not keep time here.
void LumenLighting::_sync_falling_rain() {
  const bool raining = falling_rain_enabled && weather_.surface_rain() > FALLING_RAIN_THRESHOLD;
  if (!raining) {
    if (falling_rain_ != nullptr && falling_rain_->is_visible()) falling_rain_->hide();
    return;
  }
  if (falling_rain_ == nullptr) falling_rain_ = make_child<FallingRain>();
  falling_rain_->sync(weather_.clock(), weather_.surface_rain(), weather_.reflected_lamps());
}

float LumenLighting::weather_wetness() const {
  return weather_.wetness();
}

// A centre that is not finite still starts the pulse but leaves the light where it was.
void LumenLighting::placement_pulse(engine::Vector2 center) {
  place_started_ = clock_;
  if (place_light_ != nullptr && finite(center)) place_light_->set_position(center);
}

// Cells that the placement's own clear has emptied are skipped, and a cell landed on again
// restarts its fade. Syncing at once gives the faces their age 0 look without waiting for the next
// stage sync.
void LumenLighting::mark_landed(const LumenPlay& game, const std::vector<int>& indices) {
  if (game.model == nullptr) return;
  const auto& occupied = game.model->occupied;
  for (int index : indices) {
    if (index < 0 || index >= int(occupied.size()) || !occupied[std::size_t(index)]) continue;
    new_tiles_[index] = clock_;
  }
  _sync_new_tiles(game);
}

void LumenLighting::begin_light_handoff(const LumenPlay& game,
                                        const std::vector<int>& indices) {
  // 1. A dark piece carried no light.
  if (held_light_ == nullptr || !held_light_->is_enabled()) return;
  // 2. Cells the placement's own clear emptied drop out.
  if (game.model == nullptr) return;
  const board::BoardModel& model = *game.model;
  // One bit per cell: lamps on cells 3 and 10 give 8 + 1024 = 1032. The bit is shifted as a 64-bit
  // value because indices run up to 63.
  std::uint64_t mask = 0;
  for (int index : indices) {
    if (index < 0 || index >= 64 || !model.occupied[std::size_t(index)]) continue;
    if (LumenTheme::lamp_strength(model.placed_colors[std::size_t(index)]) > 0.0f) {
      mask |= std::uint64_t{1} << index;
    }
  }
  // 3.
  if (mask == 0) return;
  landed_lamps_ = mask;
  landing_light_age_ = 0.0;
  // Taken once, at the start. _sync_held writes the faded energy back to the same light, so
  // reading it again on each sync would compound the fade.
  landing_light_energy_ = held_light_->get_energy();
}

void LumenLighting::begin_clear(const std::vector<int>& indices,
                                const std::map<int, double>& cell_delays, double hold_time) {
  // 1. A new sweep starts at its own centre instead of gliding from the old one.
  clearing_.clear();
  if (clear_light_ != nullptr) clear_light_->set_enabled(false);
  // 2.
  for (int index : indices) {
    const auto delay = cell_delays.find(index);
    const double start = clock_ + (delay != cell_delays.end() ? delay->second : 0.0);
    // Times are absolute: at clock 10, a delay of 0.2 and a hold of 0.5 give 10.2 to 10.7. A cell
    // without a delay starts at once.
    clearing_[index] = {start, start + hold_time};
  }
}

void LumenLighting::board_flash(double delay) {
  // The start may lie in the future, which makes the flash's age negative until the delay has
  // passed. A new call replaces the earlier flash.
  flash_started_ = clock_ + delay;
}

void LumenLighting::_sync_new_tiles(const LumenPlay& game) {
  if (new_tiles_.empty() || game.model == nullptr) return;
  const auto& occupied = game.model->occupied;
  for (auto it = new_tiles_.begin(); it != new_tiles_.end();) {
    const int index = it->first;
    const bool on_board = index >= 0 && index < int(game.cells.size()) &&
                          index < int(occupied.size()) && game.cells[std::size_t(index)] != nullptr;
    // A tile cleared before its fade ended is forgotten, its face left alone.
    if (!on_board || !occupied[std::size_t(index)]) {
      // Erasing returns the next entry, so the loop goes on without touching the removed one.
      it = new_tiles_.erase(it);
      continue;
    }
    const double age = clock_ - it->second;
    engine::TextureRect* face = game.cells[std::size_t(index)]->gradient_face();
    engine::Color colour = face->get_self_modulate();
    // Only green carries the settle value; the other channels are read back and kept, since they
    // may hold something else.
    colour.g = new_tile_settle(age);
    face->set_self_modulate(colour);
    // The entry is dropped after its value is written, so the face ends on the value for its final
    // age and not on one from mid-fade.
    it = age >= NEW_TILE_FADE ? new_tiles_.erase(it) : std::next(it);
  }
}

// Lights a glow behind each lamp piece waiting in the tray. The mono view counts as having no
// colour, which gives strength 0 and hides the halo.
void LumenLighting::_sync_tray_halos(const LumenPlay& game, int held_index) {
  const engine::Transform2D to_stage = get_global_transform().affine_inverse();
  for (int i = 0; i < TRAY_SLOTS; ++i) {
    engine::Sprite* halo = tray_halos_[std::size_t(i)];
    // A slot past the game's arrays counts as empty.
    const bool in_tray = i < int(game.pieces.size());
    engine::Control* piece = in_tray ? game.pieces[std::size_t(i)] : nullptr;
    const std::optional<engine::Color> colour =
        in_tray && !game.mono_view ? game.piece_colors[std::size_t(i)] : std::nullopt;
    const float strength = colour ? LumenTheme::lamp_strength(*colour) : 0.0f;
    // The held slot is left out because a held lamp is lit by held_light_ instead.
    if (i == held_index || strength <= 0.0f || piece == nullptr || !piece->is_visible_in_tree()) {
      if (halo->is_visible()) halo->hide();
      continue;
    }
    const engine::Transform2D m = to_stage * piece->get_global_transform();
    const engine::Vector2 size = piece->get_size();
    // Axis lengths carry the piece's scale into stage units without its rotation, as the halo
    // itself is not turned.
    const engine::Vector2 span{size.x * m.x.length(), size.y * m.y.length()};
    const engine::Vector2 centre = m.xform(size * 0.5f);
    if (!finite(centre) || !finite(span)) {
      if (halo->is_visible()) halo->hide();
      continue;
    }
    // A span of 148 by 72 grows to 232 by 156 with the margin; dividing by the texture side turns
    // units into a sprite scale.
    const engine::Vector2 scale = (span + engine::Vector2(kHaloMargin, kHaloMargin)) /
                                  float(LIGHT_TEXTURE_SIZE);
    if (!(halo->get_position() == centre)) halo->set_position(centre);
    if (!(halo->get_scale() == scale)) halo->set_scale(scale);
    // Includes the piece's own opacity, so the halo fades along with it.
    const engine::Color tint{LAMP_COLOR.r, LAMP_COLOR.g, LAMP_COLOR.b,
                             HALO_ALPHA * piece->get_modulate().a * strength};
    if (!(halo->get_self_modulate() == tint)) halo->set_self_modulate(tint);
    if (!halo->is_visible()) halo->show();
  }
}

// Derives the placement pulse and the board flash from their ages on the stage clock, so neither
// needs a timer of its own.
void LumenLighting::_sync_impulses(bool reduced_motion) {
  // 1.
  const PlacementImpulse pulse = placement_impulse(clock_ - place_started_, reduced_motion);
  if (pulse.on) {
    _configure_light(*place_light_, place_light_->get_position(), pulse.radius, pulse.energy);
  } else if (place_light_->is_enabled()) {
    place_light_->set_enabled(false);
  }
  // 2.
  const float flash = flash_value(clock_ - flash_started_);
  // 3.
  const engine::Color ambient =
      _ambient_color(ambient_level(weather_.wetness(), flash, reduced_motion));
  // Compared first because _set_ambient writes to every edge material.
  if (!(ambient_->get_color() == ambient)) _set_ambient(ambient);
  // 4. The overlay covers the whole visible viewport while a flash shows.
  bool show_overlay = flash > 0.0f;
  if (show_overlay) {
    const engine::SceneTree* tree = get_tree();
    // Outside a tree the viewport counts as 0 by 0, which leaves the overlay without any area.
    const engine::Vector2i viewport = tree != nullptr ? tree->get_viewport_size()
                                                      : engine::Vector2i{0, 0};
    // The viewport's corners are taken back into stage coordinates, so the overlay fills the
    // screen however the stage is moved or scaled. Corners that are not finite hide it.
    const engine::Transform2D inverse = get_global_transform_with_canvas().affine_inverse();
    const engine::Vector2 top_left = inverse.xform(engine::Vector2(0, 0));
    const engine::Vector2 bottom_right =
        inverse.xform(engine::Vector2(float(viewport.x), float(viewport.y)));
    show_overlay = finite(top_left) && finite(bottom_right);
    if (show_overlay) {
      flash_overlay_->set_position(top_left);
      flash_overlay_->set_size(bottom_right - top_left);
      flash_overlay_->set_color(
          {LAMP_COLOR.r, LAMP_COLOR.g, LAMP_COLOR.b, flash_overlay_alpha(flash, reduced_motion)});
    }
  }
  if (flash_overlay_->is_visible() != show_overlay) flash_overlay_->set_visible(show_overlay);
}

void LumenLighting::_sync_mist(engine::Rect2 board_area) {
  // 1. and 2.
  const float intensity = mist_intensity(weather_.surface_rain());
  // Too faint to draw, so the node is hidden, or not made at all if there has been no mist yet.
  if (intensity < MIN_MIST_INTENSITY) {
    if (rain_mist_ != nullptr && rain_mist_->is_visible()) rain_mist_->hide();
    return;
  }
  // 3.
  if (rain_mist_ == nullptr) {
    mist_paint_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(kRainMist));
    // The lights reach only the receiver layer, never the mist: it takes the ambient itself.
    mist_paint_->set_unshaded(true);
    // _set_ambient reaches only materials that already exist and runs only on a change, so a new
    // mist must be given the current ambient here.
    mist_paint_->set_shader_parameter(
        "ambient", ambient_ ? ambient_->get_color() : engine::Color{1, 1, 1, 1});
    rain_mist_ = make_child<engine::ColorRect>();
    rain_mist_->set_name("RainMist");
    rain_mist_->set_mouse_filter(engine::MouseFilter::Ignore);
    rain_mist_->set_z_index(MIST_Z);
    rain_mist_->set_material(mist_paint_);
  }
  // 4.
  rain_mist_->set_position(board_area.position - engine::Vector2(MIST_MARGIN, MIST_MARGIN));
  // Twice the margin, since the position above has already moved out by one margin on the top and
  // left.
  rain_mist_->set_size(board_area.size + engine::Vector2(2 * MIST_MARGIN, 2 * MIST_MARGIN));
  // 5.
  mist_paint_->set_shader_parameter("clock", float(weather_.clock()));
  mist_paint_->set_shader_parameter("intensity", intensity);
  if (!rain_mist_->is_visible()) rain_mist_->show();
}

// Every ambient change has to come through here. The edge and mist materials hold the colour as a
// parameter of their own and would keep the old one if only ambient_ were set.
void LumenLighting::_set_ambient(const engine::Color& ambient) {
  ambient_->set_color(ambient);
  for (const auto& [key, paint] : edge_materials_) paint->set_shader_parameter("ambient", ambient);
  if (mist_paint_) mist_paint_->set_shader_parameter("ambient", ambient);
}

}  // namespace themes::lumen
