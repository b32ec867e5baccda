#include "feedback/line_clears/porcelain/porcelain_clears.hpp"

#include <algorithm>

#include "feedback/effect_math.hpp"
#include "feedback/line_clears/porcelain/porcelain_tables.hpp"

namespace line_clears {

using feedback::smoothstep;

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
  combo_number().set_colors(porcelain::IVORY, p.lightened(0.31f), p, deep, porcelain::DEPTH);
  const std::array<Color, 6> colors = porcelain::palette(tier_);
  palette_.assign(colors.begin(), colors.end());
  _update_pose();
}

void PorcelainClears::_draw() {
  if (palette_.size() < 6 || !field_.has_area()) return;
  const float age = float(age_);
  const float end = float(end_time());
  const float t = float(age_ - _word_time());
  const float exit = 1.0f - smoothstep(end - 0.58f, end, age);
  const float presence = smoothstep(0.02f, 0.21f, t) * exit;
  const float edge = _caption_edge();
  const Vector2 at = title().get_position();
  _soft_spot(at + Vector2(0.0f, 16.0f), {2.15f * edge, 119.0f}, palette_[MIDDLE], presence * 0.33f);

  // All soft flower shadows first, then the painted petals and hearts over them, so the glows
  // stay in one batch.
  struct Shown {
    int index;
    porcelain::FlowerPose pose;
  };
  std::vector<Shown> shown;
  for (const porcelain::FlowerCue& cue : porcelain::flower_cues(tier_, t)) {
    porcelain::FlowerPose pose = porcelain::painted_flower(tier_, cue, edge, exit);
    if (!pose.shown || pose.alpha <= 0.0f) continue;
    pose.offset += at;
    _soft_spot(pose.offset + Vector2(2.0f, 5.0f), Vector2(60.0f, 56.0f) * pose.scale, pose.pigment,
               pose.alpha * 0.28f);
    shown.push_back({cue.index, pose});
  }
  for (const auto& [index, pose] : shown) _draw_painted_flower(index, pose);
}

void PorcelainClears::_draw_painted_flower(int index, const porcelain::FlowerPose& pose) {
  for (int j = 0; j < 5; ++j) {
    const float turn = pose.spin + float(j) * engine::kTau / 5.0f;
    draw_set_transform(pose.offset, turn, porcelain::petal_scale(j, index, pose.scale, pose.opening));
    draw_colored_polygon(
        porcelain::PETAL_OUTLINE,
        pose.pigment.lightened(porcelain::petal_light(j, index)).with_alpha(pose.alpha));
    draw_circle({0.0f, -13.0f}, 3.7f, porcelain::IVORY.with_alpha(pose.alpha * 0.63f), true, -1,
                true);
  }
  draw_set_transform({0.0f, 0.0f});
  draw_circle(pose.offset, 4.8f * pose.scale, porcelain::HEART.with_alpha(pose.alpha), true, -1,
              true);
  draw_circle(pose.offset - Vector2(1.7f, 1.05f) * pose.scale, 2.0f * pose.scale,
              porcelain::IVORY.with_alpha(pose.alpha * 0.83f), true, -1, true);
}

}  // namespace line_clears
