/*
 * Takes over the captions that the chrome launch has set up, gives them the signal paint, and
 * draws light and pixels around them. Each pose update writes the cue and the dissolve into the
 * captions' shader parameters, and the draw works out the surrounding pieces afresh from tier, age
 * and title position. Both read pixel_exit, so the word's dissolve and the pixels that break away
 * share one progress value. Changing the board light therefore shows in the draw at once, but in
 * the word's pixel tint only at the next pose.
 */
#include "feedback/line_clears/glitch/signal_clears.hpp"

#include <algorithm>

#include "feedback/effect_math.hpp"

namespace line_clears {

using feedback::smoothstep;

// Loaded on the first call and then shared, so the three captions use one shader while each keeps
// its own material parameters.
std::shared_ptr<engine::Shader> signal_lettering_shader() {
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(SIGNAL_SHADER);
  return shader;
}

// The order matters. The base launch runs first, and the pose it triggers skips the signal
// parameters because the paint is not on yet. The pose at the end fills them in, so the first
// frame does not show the new paint without its values.
void SignalClears::launch_tier(int line_count, int combo_value, const Rect2& area,
                               std::span<const std::int32_t> rows,
                               std::span<const std::int32_t> columns, float pitch) {
  ChromeClears::launch_tier(line_count, combo_value, area, rows, columns, pitch);
  const Color face = signal::TINTS[std::size_t(chrome::row(tier_))];
  for (Caption* caption : {&title(), &combo(), &combo_number()}) {
    caption->set_paint(PaintKind::Signal, signal_lettering_shader());
    caption->set_colors(Color::hex_rgb(0xEEF8FF), face, face.darkened(0.21f),
                        Color::hex_rgb(0x26245B), Color::hex_rgb(0x0D132E));
  }
  _update_pose();
}

// An option that is not set leaves the present light as it is, instead of going back to the
// default.
void SignalClears::set_options(const EffectOptions& options) {
  if (options.board_light) board_light_ = *options.board_light;
}

float SignalClears::pixel_exit() const {
  return signal::pixel_exit(tier_, float(age_), float(end_time()));
}

void SignalClears::_update_pose() {
  ChromeClears::_update_pose();
  // The launch poses once through chrome's launch before the captions wear this shader.
  if (title().paint_kind() != PaintKind::Signal) return;
  const float t = float(age_ - _word_time());
  const signal::CueDrive cue = signal::cue_drive(tier_, t);
  const float exit = pixel_exit();
  for (Caption* caption : {&title(), &combo(), &combo_number()}) {
    engine::ShaderMaterial& paint = caption->paint();
    // The combo captions get 28 percent of the word's disturbance: a cue at 1.00 on the title is
    // 0.28 on them.
    const float force = caption == &title() ? cue.amount : 0.28f * cue.amount;
    paint.set_shader_parameter("force", force);
    paint.set_shader_parameter("cue_phase", cue.phase);
    paint.set_shader_parameter("cue_kind", cue.kind);
    // Only the word dissolves; each program leaves out what does not play.
    const int live = caption == &title() && exit > 0.0f ? 2 : force > 0.0f ? 1 : 0;
    // The dissolve takes precedence: 2 while the word is leaving, 1 while only a cue plays, 0 when
    // neither does.
    paint.set_shader_parameter("signal_live", live);
  }
  Caption& word = title();
  const engine::Transform2D global = word.get_global_transform();
  engine::ShaderMaterial& paint = word.paint();
  paint.set_shader_parameter("dissolve", exit);
  paint.set_shader_parameter("word_origin", global.origin);
  // The length of the global x axis carries the word's scale, so the span is in the same space as
  // the origin above and follows the spring of the pose.
  paint.set_shader_parameter("word_span", word.width() * global.x.length());
  paint.set_shader_parameter("pixel_size", signal::pixel_size(tier_));
  paint.set_shader_parameter("pixel_tint", board_light_.lightened(0.30f));
  paint.set_shader_parameter("dissolve_order", tier_);
  // The word leaves through the shader's dissolve, never by fading.
  if (exit > 0.0f)
    for (int k = 0; k < word.letter_count(); ++k) word.edit_glyph(k).opacity = 1.0f;
}

void SignalClears::_draw() {
  // Without the six palette colours or a field with some area there is nothing sensible to draw,
  // so the frame stays empty.
  if (palette_.size() < 6 || !field_.has_area()) return;
  const float age = float(age_);
  const float end = float(end_time());
  const float t = float(age_ - _word_time());
  const float fade = 1.0f - smoothstep(end - 0.54f, end, age);
  // The light starts 0.035 s before the word time, so it is already rising when the word comes,
  // and it goes out with the fade over the last 0.54 s.
  const float light = smoothstep(-0.035f, 0.27f, t) * fade;
  const float edge = _caption_edge();
  const Vector2 at = title().get_position();
  const Vector2 center = at + Vector2(0.0f, 12.0f);

  _soft_spot(center, {2.32f * edge, 179.0f}, board_light_, light * (0.38f + 0.023f * float(tier_)));
  _soft_spot(center, {1.54f * edge, 93.0f}, board_light_, light * 0.17f);

  // Motes that are not shown are skipped but keep their index, so the others do not change place
  // when one goes out.
  for (int i = 0; i < signal::dust_count(tier_); ++i) {
    const signal::Mote mote = signal::dust_mote(tier_, i, t, fade, at, edge);
    if (!mote.shown) continue;
    _soft_spot(mote.point, {mote.glow, mote.glow}, board_light_, mote.opacity * 0.42f);
    draw_patch(mote.point, mote.cell, 1, i, board_light_.lightened(0.37f), mote.opacity * 0.69f);
  }

  for (const signal::Spot& spot : signal::signal_light(tier_, t, fade, at, edge, board_light_))
    _soft_spot(spot.point, spot.size, spot.tone, spot.opacity);
  const int traces = signal::TRACE_COUNTS[std::size_t(chrome::row(tier_))];
  for (int i = 0; i < traces; ++i) {
    const signal::Trace trace = signal::signal_trace(tier_, i, t, fade, at, edge, board_light_);
    if (trace.shown) draw_patch(trace.point, trace.cell, trace.squares, i, trace.tint, trace.opacity);
  }

  const float exit = pixel_exit();
  // Until the dissolve begins no pixel has left the word, so the loop is not entered at all.
  if (exit <= 0.0f) return;
  for (int i = 0; i < signal::detached_count(tier_); ++i) {
    const signal::Detached pixel = signal::detached_pixel(tier_, i, exit, at, edge, board_light_);
    if (pixel.shown) draw_patch(pixel.point, pixel.cell, pixel.squares, i, pixel.tint, pixel.opacity);
  }
}

// Draws the squares in the order pixel_patch stores them: the faint, wider one first, then the
// cells over it. Even a count of 1 therefore gives two rectangles. The squares are held by their
// centre, hence the half side taken off for the corner.
void SignalClears::draw_patch(Vector2 point, float cell, int count, int seed, Color tint,
                              float alpha) {
  if (alpha <= 0.0f) return;
  const signal::Patch patch = signal::pixel_patch(point, cell, count, seed, tint, alpha);
  for (int k = 0; k < patch.squares; ++k) {
    const signal::Square& square = patch.drawn[std::size_t(k)];
    const Vector2 half(square.side / 2.0f, square.side / 2.0f);
    draw_rect(Rect2(square.center - half, half * 2.0f), square.color);
  }
}

}  // namespace line_clears
