/*
 * Gives the opal captions a satin paint and surrounds the word with painted flowers.
 * `_update_pose` asks the tables which flowers exist at the current time, moves them to the title
 * and hands the list to the `PaintedFlowers` child. That list is then used twice: `_draw` here
 * reads it for the soft shadows, and the child draws petals and hearts from it. A pose must
 * therefore come before the drawing, and both see the same flowers.
 */
#include "feedback/line_clears/porcelain/porcelain_clears.hpp"

#include <algorithm>
#include <utility>

#include "feedback/effect_math.hpp"
#include "feedback/line_clears/porcelain/porcelain_tables.hpp"

namespace line_clears {

using feedback::smoothstep;

namespace {
// Where the shader finds a heart's frame: this far along UV x from the petals'.
constexpr float kHeartShift = 256.0f;

std::shared_ptr<engine::Shader> painted_flower_shader() {
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(PAINTED_FLOWER_SHADER);
  return shader;
}
}  // namespace

std::shared_ptr<engine::Shader> satin_lettering_shader() {
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(SATIN_SHADER);
  return shader;
}

void PorcelainClears::launch_tier(int line_count, int combo_value, const Rect2& area,
                                  std::span<const std::int32_t> rows,
                                  std::span<const std::int32_t> columns, float pitch) {
  OpalClears::launch_tier(line_count, combo_value, area, rows, columns, pitch);
  const Color p = porcelain::PASTELS[std::size_t(opal::row(tier_))];
  const Color deep = p.darkened(0.58f);
  for (Caption* caption : {&title(), &combo(), &combo_number()}) {
    caption->set_paint(PaintKind::Satin, satin_lettering_shader());
    caption->set_colors(porcelain::IVORY, p.lightened(0.65f), p, deep, porcelain::DEPTH);
  }
  // Set after the loop, which would overwrite it. The number's second colour is lightened by 0.31
  // instead of 0.65, so it stays closer to the pastel.
  combo_number().set_colors(porcelain::IVORY, p.lightened(0.31f), p, deep, porcelain::DEPTH);
  const std::array<Color, 6> colors = porcelain::palette(tier_);
  palette_.assign(colors.begin(), colors.end());
  // The family's launch ran before this palette was filled, so the flowers are posed again with
  // the new one.
  _update_pose();
}

void PorcelainClears::_enter_tree() {
  OpalClears::_enter_tree();
  // On a later entry into the tree the existing layer is kept.
  if (flowers_ != nullptr) return;
  // First among the children: over this node's glows, under the captions.
  flowers_ = make_child<PaintedFlowers>();
  move_child(flowers_, 0);
}

void PorcelainClears::_update_pose() {
  OpalClears::_update_pose();
  if (flowers_ == nullptr) return;
  // Stays empty when there is no palette or area, and is still passed on below, so flowers from an
  // earlier pose are cleared.
  std::vector<PaintedFlowers::Shown> shown;
  if (palette_.size() >= 6 && field_.has_area()) {
    const float t = float(age_ - _word_time());
    const float end = float(end_time());
    const float exit = 1.0f - smoothstep(end - 0.58f, end, float(age_));
    const float edge = _caption_edge();
    const Vector2 at = title().get_position();
    for (const porcelain::FlowerCue& cue : porcelain::flower_cues(tier_, t)) {
      porcelain::FlowerPose pose = porcelain::painted_flower(tier_, cue, edge, exit);
      if (!pose.shown || pose.alpha <= 0.0f) continue;
      // Turns the offset from the title into a position in the effect's frame, which the shadows
      // and the painted layer both use directly.
      pose.offset += at;
      shown.push_back({cue.index, pose});
    }
  }
  flowers_->show_flowers(std::move(shown));
}

void PorcelainClears::_draw() {
  if (palette_.size() < 6 || !field_.has_area()) return;
  const float age = float(age_);
  const float end = float(end_time());
  const float t = float(age_ - _word_time());
  // The same exit curve as in `_update_pose`; the two must change together, or glow and flowers
  // would leave at different times.
  const float exit = 1.0f - smoothstep(end - 0.58f, end, age);
  const float presence = smoothstep(0.02f, 0.21f, t) * exit;
  const float edge = _caption_edge();
  const Vector2 at = title().get_position();
  _soft_spot(at + Vector2(0.0f, 16.0f), {2.15f * edge, 119.0f}, palette_[MIDDLE], presence * 0.33f);
  // The flowers' soft shadows; the painted layer draws the flowers over them.
  if (flowers_ == nullptr) return;
  for (const PaintedFlowers::Shown& flower : flowers_->flowers()) {
    const porcelain::FlowerPose& pose = flower.pose;
    // The shadow grows with the flower and lies 2 right and 5 down of it; its strength follows the
    // flower's alpha.
    _soft_spot(pose.offset + Vector2(2.0f, 5.0f), Vector2(60.0f, 56.0f) * pose.scale, pose.pigment,
               pose.alpha * 0.28f);
  }
}

PaintedFlowers::PaintedFlowers() : engine::Node2D("PaintedFlowers") {
  auto material = std::make_shared<engine::ShaderMaterial>(painted_flower_shader());
  // The colour is constant, so setting it once at construction is enough.
  material->set_shader_parameter("ivory", porcelain::IVORY);
  set_material(std::move(material));
}

void PaintedFlowers::show_flowers(std::vector<Shown> flowers) {
  // Skips the redraw when nothing was shown and nothing is to come. Going from some flowers to
  // none still redraws, or the last ones would remain on screen.
  if (flowers.empty() && flowers_.empty()) return;
  flowers_ = std::move(flowers);
  queue_redraw();
}

void PaintedFlowers::_draw() {
  // Without its shader file (reported when it was read) a quad would show as a plain square.
  if (!painted_flower_shader()->is_valid()) return;
  // Each quad reaches a pixel past its shapes at any scale the canvas draws it at from 0.5 up.
  for (const auto& [index, pose] : flowers_) {
    for (int j = 0; j < 5; ++j) {
      const Vector2 stretch = porcelain::petal_scale(j, index, pose.scale, pose.opening);
      // Leaves out petals that are still almost closed, which also keeps the division below away
      // from zero.
      if (std::min(stretch.x, stretch.y) < 1e-3f) continue;
      // The margin is in petal units, before stretching, so it is divided by the smaller stretch:
      // at 0.5 it is 2 units, which shrink back to 1 on that axis.
      const float m = 1.0f / std::min(stretch.x, stretch.y);
      const Vector2 box[4] = {{-12.0f - m, -24.0f - m}, {12.0f + m, -24.0f - m},
                              {12.0f + m, 6.0f + m}, {-12.0f - m, 6.0f + m}};
      // The five petals stand 72 degrees apart about the flower's centre, all turned by its spin.
      draw_set_transform(pose.offset, pose.spin + float(j) * engine::kTau / 5.0f, stretch);
      draw_colored_polygon(
          box, pose.pigment.lightened(porcelain::petal_light(j, index)).with_alpha(pose.alpha), box);
    }
    // The heart is placed by hand below, so the last petal's rotation and stretch must go first.
    draw_set_transform({0.0f, 0.0f});
    if (pose.scale < 1e-3f) continue;
    // One canvas unit of margin again: at scale 0.8 the half side is 4.8 + 1.25 = 6.05, which
    // draws as 4.84, or 4.8 * 0.8 + 1.
    const float half = 4.8f + 1.0f / pose.scale;
    Vector2 box[4], uvs[4];
    const Vector2 corners[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (int k = 0; k < 4; ++k) {
      box[k] = pose.offset + corners[k] * pose.scale;
      // Taken from the unscaled corners, so the heart's shape in the shader doesn't depend on the
      // flower's size.
      uvs[k] = corners[k] + Vector2(kHeartShift, 0.0f);
    }
    draw_colored_polygon(box, porcelain::HEART.with_alpha(pose.alpha), uvs);
  }
}

}  // namespace line_clears
