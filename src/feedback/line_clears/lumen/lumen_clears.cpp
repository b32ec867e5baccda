/*
 * Runs opal's clear with moving lights in place of its drawing. attach_lighting creates the lamps
 * once; launch_tier resets the light state, runs the base launch and then gives the captions their
 * lamp paint. Each later pose goes through _update_pose to fly_lights, which writes one set of
 * light positions to three places: the stage lamps, the captions' shader and light_points_, which
 * _draw turns into glows. stop() undoes the borrowing of the reflection slot.
 */
#include "feedback/line_clears/lumen/lumen_clears.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "themes/lumen/stage/lumen_lighting.hpp"

namespace line_clears {

namespace {

constexpr Color kCream = Color::hex_rgb(0xE3D9C9);
constexpr Color kParchment = Color::hex_rgb(0xBEAB90);
constexpr Color kWall = Color::hex_rgb(0x655648);
constexpr Color kDark = Color::hex_rgb(0x100F12);

// The order matters to its readers: _draw takes the radius from index 2 and the energy from index
// 3.
engine::ShaderVec4 vec4(Vector2 p, float radius, float energy) {
  return {p.x, p.y, radius, energy};
}

}  // namespace

std::shared_ptr<engine::Shader> lamp_lettering_shader() {
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(LAMP_LETTERING_SHADER);
  return shader;
}

void LumenClears::attach_lighting(themes::lumen::LumenLighting& stage) {
  stage_ = &stage;
  const std::vector<engine::PointLight2D*>& reflected = stage._reflection_lights();
  const auto held = std::find(reflected.begin(), reflected.end(), stage.held_light());
  // Kept as an index, so the stage's list must keep its order and length from here on; launch_tier
  // and stop() both write through it. -1 means the held light was not in the list.
  reflection_slot_ = held == reflected.end() ? -1 : int(held - reflected.begin());
  lamps_.clear();
  for (int i = 0; i < lumen::MAX_LIGHTS; ++i) {
    engine::PointLight2D* lamp = stage._create_light(i == 0);
    lamp->set_name("ClearLight" + std::to_string(i));
    lamp->set_height(LAMP_HEIGHT);
    lamp->set_shadow_item_cull_mask(themes::lumen::ART_RECEIVER_MASK |
                                    themes::lumen::BOARD_SHADOW_MASK);
    lamps_.push_back(lamp);
  }
}

bool LumenClears::lit() const {
  // Step 6 of launch_tier sets this paint. While the title wears another, poses fly no lights and
  // _draw paints nothing.
  return title().paint_kind() == PaintKind::Lamp;
}

void LumenClears::switch_lamps_off() {
  for (engine::PointLight2D* lamp : lamps_)
    if (lamp->is_enabled()) lamp->set_enabled(false);
}

void LumenClears::launch_tier(int line_count, int combo_value, const Rect2& area,
                              std::span<const std::int32_t> rows,
                              std::span<const std::int32_t> columns, float pitch) {
  const int tier = std::clamp(line_count, 1, opal::TIERS);
  // 1.
  light_tint_ = lumen::light_tint(tier);
  for (engine::PointLight2D* lamp : lamps_) lamp->set_color(light_tint_);
  switch_lamps_off();
  // 2. The placement that caused the clear has let go of the held piece, so its slot is free.
  // Without the held light among the reflected lights there is no slot to borrow: the clear
  // then leaves the list alone and says so once.
  if (!lamps_.empty()) {
    if (reflection_slot_ >= 0) {
      stage_->_reflection_lights()[std::size_t(reflection_slot_)] = lamps_.front();
    } else if (!slot_error_told_) {
      slot_error_told_ = true;
      engine::push_error("Lumen-Linien-Effekt: kein Platz des gehaltenen Lichts",
                         "die gespiegelten Lichter der Bühne bleiben, wie sie sind");
    }
  }
  // 3. and 4.
  ink_lights_.fill({0, 0, 0, 0});
  // Sized before the base launch, because fly_lights writes it by index and runs from any pose. In
  // ink_lights_ the entries past the tier stay zero: a three-line clear fills 0 to 2 and leaves
  // the rest dark.
  light_points_.assign(std::size_t(tier), {0, 0, 0, 0});
  word_glow_ = 0.0f;
  fireflies_ = lumen::prepare_fireflies(tier, light_tint_);
  // 5.
  OpalClears::launch_tier(tier, combo_value, area, rows, columns, pitch);
  // 6.
  const Color face = kParchment.lerp(light_tint_, 0.14f);
  // Has to precede the pose in step 7, which flies the lights only once the title has the lamp
  // paint.
  for (Caption* caption : {&title(), &combo(), &combo_number()}) {
    caption->set_paint(PaintKind::Lamp, lamp_lettering_shader());
    caption->set_colors(kCream, face, face.darkened(0.20f), kWall, kDark);
    caption->paint().set_shader_parameter("light_tint", light_tint_);
    // The shader is handed an array of MAX_LIGHTS entries whatever the tier, so the number in use
    // is passed beside it.
    caption->paint().set_shader_parameter("light_count", tier);
  }
  // 7.
  _update_pose();
}

void LumenClears::stop() {
  if (!lamps_.empty()) {
    switch_lamps_off();
    // The held light is asked from the stage anew, not remembered. Repeating stop() just writes
    // the same entry again.
    if (reflection_slot_ >= 0)
      stage_->_reflection_lights()[std::size_t(reflection_slot_)] = stage_->held_light();
  }
  OpalClears::stop();
}

Vector2 LumenClears::_letter_center(float travel) const {
  const Caption& word = title();
  const int n = word.letter_count();
  if (n <= 0) return word.get_position();
  const auto centre = [&](int index) {
    const Glyph& glyph = word.glyph(index);
    return letter_point(word, index, glyph.offset + glyph.region.size * 0.5f);
  };
  // With five letters, travel 0.6 gives position 2.4, a point 40 % of the way from letter 2 to
  // letter 3. At travel 1 left and right are both the last letter, so no index runs past the end;
  // a title without letters returned its own position above.
  const float position = std::clamp(travel, 0.0f, 1.0f) * float(n - 1);
  const int left = int(std::floor(position));
  const int right = std::min(left + 1, n - 1);
  return centre(left).lerp(centre(right), position - float(left));
}

Vector2 LumenClears::light_origin(int index) const {
  // Lights start in the middle of equal shares of the word: at tier 4 the travels are 0.125,
  // 0.375, 0.625 and 0.875.
  return _letter_center((float(index) + 0.5f) / float(tier_)) + Vector2(0.0f, 4.0f);
}

void LumenClears::_update_pose() {
  // The base poses the captions first, since the light origins are read from the letters where
  // they stand now.
  OpalClears::_update_pose();
  if (lit()) fly_lights();
}

void LumenClears::fly_lights() {
  const float t = float(age_ - _word_time());
  const engine::Transform2D to_canvas = get_global_transform();
  const float canvas_scale = to_canvas.x.length();
  // Leads from effect space through the canvas to the stage's own space, as the two nodes need not
  // share a parent. The identity used without a stage is never applied, because lamps_ is empty
  // then.
  const engine::Transform2D to_stage =
      stage_ != nullptr ? stage_->get_global_transform_with_canvas().affine_inverse() *
                              get_global_transform_with_canvas()
                        : engine::Transform2D();
  word_glow_ = 0.0f;
  for (int i = 0; i < tier_ && i < lumen::MAX_LIGHTS; ++i) {
    const lumen::LightPose pose = lumen::light_pose(tier_, i, t, light_origin(i));
    light_points_[std::size_t(i)] = vec4(pose.point, pose.radius, pose.energy);
    // Takes the strongest light still near the word: envelope 0.8 at curve 0.25 counts 0.6, and a
    // light that has arrived counts nothing.
    word_glow_ = std::max(word_glow_, pose.envelope * (1.0f - pose.curve));
    if (!lamps_.empty()) {
      engine::PointLight2D& lamp = *lamps_[std::size_t(i)];
      if (pose.energy > lumen::LIGHT_THRESHOLD) {
        stage_->_configure_light(lamp, to_stage.xform(pose.point), pose.radius, pose.energy);
      } else if (lamp.is_enabled()) {
        lamp.set_enabled(false);
      }
    }
    // The lettering works in canvas units, so the radius is scaled as well as the point: 100 at a
    // canvas scale of 2 becomes 108.
    ink_lights_[std::size_t(i)] =
        vec4(to_canvas.xform(pose.point), pose.radius * 0.54f * canvas_scale, pose.energy);
  }
  const std::vector<engine::ShaderVec4> ink(ink_lights_.begin(), ink_lights_.end());
  for (Caption* caption : {&title(), &combo(), &combo_number()})
    caption->paint().set_shader_parameter("ink_lights", ink);
}

void LumenClears::_draw() {
  if (!field_.has_area() || !lit()) return;
  for (const engine::ShaderVec4& light : light_points_) {
    const float energy = light[3];
    if (energy <= lumen::LIGHT_THRESHOLD) continue;
    const Vector2 at{light[0], light[1]};
    const float radius = light[2];
    // A wide faint halo and a small stronger core share the same centre.
    _soft_spot(at, Vector2(1.26f, 0.95f) * radius, light_tint_, energy * 0.16f);
    _soft_spot(at, Vector2(0.26f, 0.26f) * radius, light_tint_, energy * 0.40f);
  }
  _soft_spot(title().get_position() + Vector2(0.0f, 16.0f), {2.0f * _caption_edge(), 128.0f},
             light_tint_, word_glow_ * 0.20f);
  const float t = float(age_ - _word_time());
  const float age = float(age_);
  const float lifetime = float(end_time());
  for (const lumen::Firefly& fly : fireflies_) {
    const float visibility = lumen::firefly_visibility(fly, t, age, lifetime);
    if (visibility <= 0.003f) continue;
    const lumen::FireflyPose pose = lumen::firefly_pose(fly, t);
    // Anchored to the letters' present centres, so the fireflies move along with the word.
    const Vector2 at = _letter_center(fly.anchor) + pose.offset;
    // The blink changes the size only slightly but scales the opacity in full.
    const float size = fly.diameter * (0.79f + 0.21f * pose.blink);
    _soft_spot(at, Vector2(1.6f, 1.6f) * size, fly.tint, visibility * pose.blink * 0.40f);
    _soft_spot(at, Vector2(0.55f, 0.55f) * size, fly.tint.lightened(0.32f),
               visibility * pose.blink * 0.88f);
  }
}

}  // namespace line_clears
