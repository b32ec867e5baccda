/*
 * Puts a neon look over the chrome clear: its captions get a neon shader, and coloured discharges
 * with tails and sparks are drawn around them. The options must be set before launch_tier(), which
 * builds the palette from them. From then on _update_pose() feeds the captions' shaders and
 * _draw() paints the glows, both timed from the word time.
 */
#include "feedback/line_clears/neon/neon_clears.hpp"

#include <algorithm>

#include "feedback/effect_math.hpp"

namespace line_clears {

using feedback::smoothstep;

std::shared_ptr<engine::Shader> neon_lettering_shader() {
  // Loaded at the first call and shared by every caption after that.
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(NEON_SHADER);
  return shader;
}

void NeonClears::launch_tier(int line_count, int combo_value, const Rect2& area,
                             std::span<const std::int32_t> rows,
                             std::span<const std::int32_t> columns, float pitch) {
  // Runs first because the palette below reads tier_, which this override does not set itself.
  ChromeClears::launch_tier(line_count, combo_value, area, rows, columns, pitch);
  const std::array<Color, 6> p = neon::palette(fixture_accent_, edition_, tier_, light_edition_);
  palette_.assign(p.begin(), p.end());
  for (Caption* caption : {&title(), &combo(), &combo_number()})
    caption->set_paint(PaintKind::Neon, neon_lettering_shader());
  // Roles: core, accent, base tint, wall, keyline.
  combo().set_colors(p[0], p[1], p[2], p[3], p[4]);
  // The title alone takes the lightened accent; the combo number has the core colour in the
  // accent's place as well.
  title().set_colors(p[0], fixture_accent_.lightened(0.22f), p[2], p[3], p[4]);
  combo_number().set_colors(p[0], p[0], p[2], p[3], p[4]);
  _update_pose();
}

// An option left unset keeps its earlier value. The edition is clamped into range, so -2 becomes
// 0.
void NeonClears::set_options(const EffectOptions& options) {
  if (options.edition) edition_ = std::clamp(*options.edition, 0, neon::EDITIONS - 1);
  if (options.fixture_accent) fixture_accent_ = *options.fixture_accent;
  if (options.light_edition) light_edition_ = *options.light_edition;
}

void NeonClears::_update_pose() {
  ChromeClears::_update_pose();
  // The launch poses once through chrome's launch before the captions wear this shader.
  if (title().paint_kind() != PaintKind::Neon) return;
  const float t = float(age_ - _word_time());
  // The hot spot is worked out from the title's global x, and all three captions get the same
  // values, so the charge runs across them as one.
  const float centre = to_global(title().get_position()).x;
  const neon::Charge charge = neon::charge_drive(tier_, t, centre, _caption_edge());
  for (Caption* caption : {&title(), &combo(), &combo_number()}) {
    engine::ShaderMaterial& paint = caption->paint();
    paint.set_shader_parameter("clock", charge.clock);
    paint.set_shader_parameter("hot_spot", charge.hot_spot);
    paint.set_shader_parameter("charge", charge.charge);
  }
}

void NeonClears::_draw() {
  // Nothing is drawn before a launch has filled the palette or when the field is empty.
  if (palette_.size() < 6 || !field_.has_area()) return;
  const float age = float(age_);
  const float end = float(end_time());
  const float t = float(age_ - _word_time());
  // Stays at 1 until 0.60 s before the end and falls to 0 there. It also scales the ignition and
  // goes into each discharge, so everything fades out together.
  const float goodbye = 1.0f - smoothstep(end - 0.60f, end, age);
  const float ignition = smoothstep(0.01f, 0.25f, t) * goodbye;
  const float edge = _caption_edge();
  const Vector2 centre = title().get_position() + Vector2(0.0f, 12.0f);
  _soft_spot(centre, {2.09f * edge, 133.0f}, fixture_accent_,
             ignition * (light_edition_ ? 0.29f : 0.48f));

  const std::span<const neon::Cue> cues = neon::cues(tier_);
  for (std::size_t j = 0; j < cues.size(); ++j) {
    const neon::Discharge d = neon::discharge(cues[j], int(j), tier_, edition_, fixture_accent_,
                                              t - cues[j].start, goodbye, centre, edge);
    if (!d.shown) continue;
    const float w = cues[j].reach;
    _soft_spot(d.crest, Vector2(77.0f, 68.0f) * w, d.tint, d.alpha * (light_edition_ ? 0.69f : 0.88f));
    for (std::size_t k = 0; k < d.tail.size(); ++k) {
      // Spots shrink and dim along the tail: the first is 20 wide at 0.47 of the alpha, the second
      // 18 at 0.40.
      const float side = 22.0f - 2.0f * float(k + 1);
      _soft_spot(d.tail[k], {side, side}, d.tint, d.alpha * (0.54f - 0.07f * float(k + 1)));
    }
    // Darker than the tint on a light board, lighter on a dark one.
    const Color highlight = light_edition_ ? d.tint.darkened(0.28f) : d.tint.lightened(0.72f);
    // Drawn after the tail so the crest lies on top. At a reach of 1 the radii are 6.3 and 2.8, a
    // bright core inside the highlight.
    if (d.alpha > 0.0f) {
      draw_circle(d.crest, 3.3f + 3.0f * w, highlight.with_alpha(d.alpha), true, -1, true);
      draw_circle(d.crest, 1.8f + w, d.tint.lightened(0.79f).with_alpha(d.alpha), true, -1, true);
    }
    for (const neon::Spark& spark : d.sparks) {
      if (!spark.shown || spark.shimmer <= 0.0f) continue;
      _soft_spot(spark.point, {spark.glow, spark.glow}, d.tint, spark.shimmer * 0.63f);
      draw_circle(spark.point, spark.radius, highlight.with_alpha(spark.shimmer), true, -1, true);
    }
  }
}

}  // namespace line_clears
