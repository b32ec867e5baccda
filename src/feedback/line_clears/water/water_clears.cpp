/*
 * Couples one moving water state to a sheet behind the word, to the lettering and to the droplets.
 * A launch sets colours and droplets; each pose update samples the flow once and hands the same
 * sample to the sheet's shader and the three captions, and keeps it for the droplets drawn later.
 * Posing waits until the sheet exists and the title wears the water shader, and drawing waits for
 * the first sample.
 */
#include "feedback/line_clears/water/water_clears.hpp"

#include <algorithm>

#include "feedback/effect_math.hpp"

namespace line_clears {

using feedback::smoothstep;

namespace {

constexpr Color kSideTint = Color::hex_rgb(0x12658C);
constexpr Color kDepth = Color::hex_rgb(0x061C44);
constexpr Color kDropletBody = Color::hex_rgb(0x045A86);
constexpr Color kHighlight = Color::hex_rgb(0xE7FFFF);

// One vector per flow entry, in the state's order.
std::vector<engine::ShaderVec4> flow_uniform(const water::FlowState& state) {
  std::vector<engine::ShaderVec4> out;
  for (const auto& v : state) out.push_back({v[0], v[1], v[2], v[3]});
  return out;
}

}  // namespace

// The one shared instance matters beyond saving loads: wet() recognises the water lettering by
// comparing this pointer.
std::shared_ptr<engine::Shader> water_lettering_shader() {
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(WATER_LETTERING_SHADER);
  return shader;
}

void WaterClears::_enter_tree() {
  OpalClears::_enter_tree();
  // The sheet is built once; entering the tree again keeps it and its material.
  if (sheet_ != nullptr) return;
  sheet_paint_ =
      std::make_shared<engine::ShaderMaterial>(engine::Shader::load(WATER_SHEET_SHADER));
  sheet_paint_->set_unshaded(true);
  auto sheet = std::make_unique<engine::ColorRect>();
  sheet->set_name("MovingWaterSurface");
  // The sheet is only decoration, so the mouse passes through it.
  sheet->set_mouse_filter(engine::MouseFilter::Ignore);
  sheet->set_material(sheet_paint_);
  // Keeps the water under what this node draws itself, the droplets among it.
  sheet->set_draw_behind_parent(true);
  sheet_ = add_child(std::move(sheet));
}

bool WaterClears::wet() const {
  return title().paint().get_shader() == water_lettering_shader();
}

void WaterClears::launch_tier(int line_count, int combo_value, const Rect2& area,
                              std::span<const std::int32_t> rows,
                              std::span<const std::int32_t> columns, float pitch) {
  OpalClears::launch_tier(line_count, combo_value, area, rows, columns, pitch);
  const Color tint = water::water_tone(tier_);
  for (Caption* caption : {&title(), &combo(), &combo_number()}) {
    caption->set_paint(PaintKind::Water, water_lettering_shader());
    caption->set_colors(tint.lightened(0.68f), tint, tint.darkened(0.30f), kSideTint, kDepth);
  }
  // The paint is null if the launch comes before the effect enters the tree; the pose below then
  // returns early as well.
  if (sheet_paint_) sheet_paint_->set_shader_parameter("tint", tint);
  droplets_ = water::prepare_droplets(tier_);
  _update_pose();
}

void WaterClears::_update_pose() {
  OpalClears::_update_pose();
  // The base launch can pose before the water paint is set, and the uniforms below are meant for
  // the water shaders.
  if (!wet() || sheet_ == nullptr) return;
  const water::SheetPose pose = water::sheet_pose(tier_, age_, age_ - _word_time(), end_time(),
                                                  _caption_edge(), field_.size.x);
  flow_phase_ = pose.flow_phase;
  current_ = water::WaterFlow::sample(tier_, flow_phase_);
  sampled_ = true;
  const Vector2 centre = title().get_position() + Vector2(0.0f, 13.0f);
  // Top left of the whole sheet, not of the cropped part. The drawing code finds the sheet's
  // centre from it again.
  sheet_origin_ = centre - pose.size * 0.5f;
  // Only the part of the sheet its pools cover is drawn, the shader told where that part lies:
  // the rest is clear, and at rest (before the flow and for the last second or so after it)
  // all of it, yet every pixel of a drawn sheet is shaded.
  const engine::Rect2 wet = water::WaterFlow::wet_bounds(current_);
  // Bounds run from -1 to 1 across the sheet. On a 400 by 200 sheet, bounds from (-0.5, -0.2) to
  // (0.6, 0.4) give from = (100, 80) and to = (320, 140), so a 220 by 60 part is drawn.
  const Vector2 from = (wet.position + Vector2(1.0f, 1.0f)) * 0.5f * pose.size;
  const Vector2 to = (wet.end() + Vector2(1.0f, 1.0f)) * 0.5f * pose.size;
  sheet_->set_position(sheet_origin_ + from);
  sheet_->set_size(to - from);
  sheet_->set_visible(pose.strength > 0.0f && wet.has_area());
  const std::vector<engine::ShaderVec4> flow = flow_uniform(current_);
  sheet_paint_->set_shader_parameter("phase", flow_phase_);
  sheet_paint_->set_shader_parameter("current", flow);
  sheet_paint_->set_shader_parameter("strength", pose.strength);
  sheet_paint_->set_shader_parameter("sheet_size", pose.size);
  sheet_paint_->set_shader_parameter("sheet_offset", from);
  // The whole sheet's rectangle in the captions' global space.
  const engine::Transform2D global = get_global_transform();
  const Vector2 origin = global.xform(sheet_origin_);
  const Vector2 far = global.xform(sheet_origin_ + pose.size);
  // Centre, then width and height. With a global scale of 2 and a shift of (10, 0), a 400 by 200
  // sheet at (50, 20) gives (510, 240, 800, 400).
  const engine::ShaderVec4 lens{(origin.x + far.x) * 0.5f, (origin.y + far.y) * 0.5f,
                                far.x - origin.x, far.y - origin.y};
  for (Caption* caption : {&title(), &combo(), &combo_number()}) {
    engine::ShaderMaterial& paint = caption->paint();
    paint.set_shader_parameter("phase", flow_phase_);
    paint.set_shader_parameter("current", flow);
    paint.set_shader_parameter("lens", lens);
    // The combo word and its number share one force; the title has its own.
    paint.set_shader_parameter("force", caption == &title() ? pose.title_force : pose.combo_force);
  }
}

void WaterClears::_draw() {
  if (!field_.has_area() || palette_.empty() || !sampled_ || sheet_ == nullptr) return;
  const float age = float(age_);
  const float end = float(end_time());
  const float fade = 1.0f - smoothstep(end - 0.55f, end, age);
  // The pose is not stored, so it is worked out again from the same inputs as in the pose update;
  // its size has to match the stored origin for the centre to come out right.
  const water::SheetPose pose = water::sheet_pose(tier_, age_, age_ - _word_time(), end_time(),
                                                  _caption_edge(), field_.size.x);
  const Vector2 centre = sheet_origin_ + pose.size * 0.5f;
  const Color tone = water::water_tone(tier_);
  for (const water::Droplet& droplet : droplets_) {
    const water::DropletSpot spot = water::droplet_at(droplet, current_, pose.local_phase, fade);
    if (!spot.visible) continue;
    // Droplet points are in half sheets from the centre: (0.5, -0.2) on a 400 by 200 sheet lies
    // 100 units right and 20 up.
    const Vector2 at = centre + spot.point * pose.size * 0.5f;
    const float r = spot.radius;
    const Color colour = tone.lightened(droplet.tint * 0.32f);
    // Three spots make a lit bead, and their order counts: a dark body, the tinted water shifted
    // down and right, then a highlight up and left. Offsets and extents scale with the radius, so
    // a bead looks alike at each size; at radius 10 the highlight sits 2.9 left and 3.6 up.
    _soft_spot(at, Vector2(2.15f, 2.05f) * r, kDropletBody, spot.intensity * 0.78f);
    _soft_spot(at + Vector2(0.15f, 0.26f) * r, Vector2(1.69f, 1.58f) * r, colour, spot.intensity * 0.70f);
    _soft_spot(at - Vector2(0.29f, 0.36f) * r, Vector2(0.83f, 0.61f) * r, kHighlight,
               spot.intensity * 0.86f);
  }
}

}  // namespace line_clears
