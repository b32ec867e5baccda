#include "themes/lumen/stage/weather.hpp"

#include <algorithm>

#include "themes/lumen/light_rules.hpp"
#include "themes/lumen/materials/lumen_art.hpp"

namespace themes::lumen {

namespace {

Weather::Paints shared_paints() {
  return {LumenArt::matte_material(), LumenArt::lamp_material(), LumenArt::floor_material(),
          LumenArt::background_material()};
}

}  // namespace

Weather::Weather(PaintSource paints)
    : source_(paints ? std::move(paints) : PaintSource(shared_paints)) {}

void Weather::reset() {
  end_warm_turn();
  state_ = {};
  surface_rain_ = 0.0f;
  apply_surface();
}

void Weather::advance(double delta, int combo_level) {
  state_ = weather_advance(state_, delta, combo_level);
}

LampSample Weather::lamp_sample(const engine::PointLight2D* light) {
  if (light == nullptr || !light->is_enabled()) return {0.0f, 0.0f, 0.0f, 0.0f};
  const engine::Vector2 at = light->get_position();
  const int width = light->get_texture() ? light->get_texture()->width() : LIGHT_TEXTURE_SIZE;
  return {at.x, at.y, light->get_energy(), radius_for_texture_scale(light->get_texture_scale(), width)};
}

void Weather::apply(const engine::Transform2D& transform_now,
                    const std::vector<engine::PointLight2D*>& lights, bool animate) {
  // 1.
  surface_rain_ = animate ? state_.rain : 0.0f;
  std::vector<LampSample> samples(std::size_t(LAMP_SAMPLES), LampSample{0.0f, 0.0f, 0.0f, 0.0f});
  const std::size_t given = std::min(lights.size(), samples.size());
  for (std::size_t i = 0; i < given; ++i) samples[i] = lamp_sample(lights[i]);
  if (state_.wetness <= 0.0f) warm_wet_programs(samples);
  // 2. The materials are taken the first time the board gets wet (or a wet program is made
  // ahead), and written whole then.
  if (!taken_) {
    if (state_.wetness <= 0.0f) return;
    paints_ = source_();
    taken_ = true;
    applied_wetness_ = -1.0f;
    applied_rain_ = -1.0f;
  }
  // 3.
  apply_surface();
  // 4.
  if (state_.wetness <= 0.0f) return;
  // 5. A canvas point p lands in stage units at (p - origin) * world_to_board.
  if (!(transform_now == applied_transform_) || reflected_lamps_.empty()) {
    const float world_to_board = 1.0f / std::max(transform_now.x.length(), 0.001f);
    for (const auto& paint : paints_) {
      if (!paint) continue;
      paint->set_shader_parameter("weather_origin", transform_now.origin);
      paint->set_shader_parameter("world_to_board", world_to_board);
    }
    applied_transform_ = transform_now;
  }
  // 6 and 7. Dry, the backdrop had its count taken to 0.
  if (samples != reflected_lamps_ || !reflecting_) {
    reflect(samples);
    reflected_lamps_ = std::move(samples);
    reflecting_ = true;
  }
}

// Only the backdrop shows reflections: its loop runs over the lamps that are on, first in their
// order, so it adds what it did over all five.
void Weather::reflect(const std::vector<LampSample>& samples) {
  if (!paints_[3]) return;
  std::vector<LampSample> lit;
  for (const LampSample& s : samples)
    if (s[2] > 0.0f && s[3] > 0.0f) lit.push_back(s);
  const int count = int(lit.size());
  lit.resize(samples.size(), LampSample{0.0f, 0.0f, 0.0f, 0.0f});
  paints_[3]->set_shader_parameter("reflection_lamps", std::move(lit));
  paints_[3]->set_shader_parameter("reflection_count", count);
}

void Weather::end_warm_turn() {
  if (warming_ >= 0 && paints_[std::size_t(warming_)]) {
    paints_[std::size_t(warming_)]->set_shader_parameter("wet", 0);
    if (warming_ == 3) paints_[3]->set_shader_parameter("reflection_count", 0);
  }
  warming_ = -1;
}

void Weather::warm_wet_programs(const std::vector<LampSample>& samples) {
  const int frame = dry_frames_;
  // Past the first frames, the count runs round a whole turn of the four surfaces.
  constexpr int turn = 4 * WARM_FRAME_SPACING;
  dry_frames_ = frame + 1 < WARM_FIRST_FRAME + turn ? frame + 1 : WARM_FIRST_FRAME;
  end_warm_turn();
  const int step = frame - WARM_FIRST_FRAME;
  if (step < 0 || step % WARM_FRAME_SPACING != 0) return;
  if (!taken_) {
    paints_ = source_();
    taken_ = true;
    applied_wetness_ = -1.0f;
    applied_rain_ = -1.0f;
    apply_surface();
  }
  warming_ = step / WARM_FRAME_SPACING % int(paints_.size());
  // With the wetness at 0 every weather term adds or multiplies nothing. The backdrop reflects
  // the lamps that are on, so its turn makes the program of their count, as rain would show it.
  if (warming_ == 3) reflect(samples);
  if (paints_[std::size_t(warming_)]) paints_[std::size_t(warming_)]->set_shader_parameter("wet", 1);
}

void Weather::apply_surface() {
  if (!taken_) return;
  const bool wet_changed = state_.wetness != applied_wetness_;
  const bool rain_changed = surface_rain_ != applied_rain_;
  const bool clock_changed = surface_rain_ > 0.0f && state_.clock != applied_clock_;
  for (const auto& paint : paints_) {
    if (!paint) continue;
    if (wet_changed) {
      paint->set_shader_parameter("wetness", state_.wetness);
      // Dry surfaces draw with programs that leave the weather's terms out.
      paint->set_shader_parameter("wet", state_.wetness > 0.0f ? 1 : 0);
    }
    if (rain_changed) paint->set_shader_parameter("rain_amount", surface_rain_);
    if (clock_changed) paint->set_shader_parameter("rain_clock", float(state_.clock));
  }
  // The count is a program of the backdrop's own; the dry one reads no lamp, so a single count
  // keeps it one program whatever was lit when the room dried.
  if (wet_changed && state_.wetness <= 0.0f && paints_[3]) {
    paints_[3]->set_shader_parameter("reflection_count", 0);
    reflecting_ = false;
  }
  if (wet_changed) applied_wetness_ = state_.wetness;
  if (rain_changed) applied_rain_ = surface_rain_;
  if (clock_changed) applied_clock_ = state_.clock;
}

}  // namespace themes::lumen
