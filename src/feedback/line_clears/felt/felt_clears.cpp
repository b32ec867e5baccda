/*
 * Runs the felt look's line clear from launch to its end. launch_tier fixes the tier, palette,
 * motifs and captions; _process then advances age_, which _update_pose turns into caption poses
 * and _draw into beads, halo, puffs and motifs. The figures come from the felt functions and
 * tables, so this code mostly feeds them the right clock: age_ itself, or the title clock, which
 * is age_ less _word_time() and negative before the word is due.
 */
#include "feedback/line_clears/felt/felt_clears.hpp"

#include <algorithm>

#include "feedback/effect_math.hpp"
#include "feedback/line_clears/lettering/glow_spot.hpp"
#include "feedback/line_clears/felt/felt_dot.hpp"
#include "feedback/line_clears/felt/felt_glow.hpp"
#include "feedback/line_clears/felt/felt_tables.hpp"
#include "feedback/line_clears/felt/felt_timing.hpp"
#include "themes/pluesch/stage/plush_tiles.hpp"

namespace line_clears {

using feedback::smoothstep;

namespace {

constexpr Color kNumberLight = Color::hex_rgb(0xFFF9EB);

// Replaces the colour's own alpha rather than multiplying it.
Color at_opacity(Color c, float alpha) {
  return {c.r, c.g, c.b, alpha};
}

}  // namespace

// Loaded on the first call and then shared by every caption and every later clear.
std::shared_ptr<engine::Shader> felt_lettering_shader() {
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(FELT_LETTERING_SHADER);
  return shader;
}

void FeltClears::launch_tier(int line_count, int combo_value, const Rect2& area,
                             std::span<const std::int32_t> rows,
                             std::span<const std::int32_t> columns, float pitch) {
  // 1 and 2.
  tier_ = felt::clamp_tier(line_count);
  // tier_ has to be set by now: the table rows below and the bonus, end and word times are all
  // read through it.
  _set_axes(area, rows, columns, pitch);
  seeds_.clear();
  launch_impact(0, combo_value, area, rows, pitch);
  // 3.
  palette_ = felt::palette(tier_);
  motifs_.clear();
  const std::size_t row = std::size_t(tier_ - 1);
  const felt::TierPuffs& puffs = felt::PUFFS[row];
  for (int j = 0; j < puffs.count; ++j) {
    const std::string_view name = puffs.puffs[std::size_t(j)].motif;
    // A puff without a motif still gets a null entry, so that motifs_[j] keeps belonging to puff
    // j; _draw skips the nulls.
    motifs_.push_back(name.empty() ? nullptr : themes::plush::PlushArt::texture(name));
  }
  // 4 and 5.
  _set_title(WORDS[row], felt::title_scale(tier_), felt::title_width_limit(tier_));
  combo().set_visible(felt::shows_combo(tier_));
  combo_number().set_visible(felt::shows_combo(tier_));
  // 6. Felt on every caption, cut from the tier's cloth.
  const engine::ShaderTexture cloth{themes::plush::PlushArt::texture(felt::FELT_TILES[row]),
                                    engine::TextureFilter::Linear, engine::TextureRepeat::Clamp};
  const std::vector<Color>& p = palette_;
  for (Caption* caption : {&title(), &combo(), &combo_number()}) {
    caption->set_paint(PaintKind::Felt, felt_lettering_shader());
    caption->paint().set_shader_parameter("cloth", cloth);
    caption->set_colors(p[LIGHT], p[MIDDLE], p[FOOT], p[WALL], p[DARK]);
  }
  // Has to follow the loop, which would overwrite it. The number's first three tones are each a
  // step lighter than the word's.
  combo_number().set_colors(kNumberLight, p[LIGHT], p[MIDDLE], p[WALL], p[DARK]);
  // 7.
  _update_pose();
}

double FeltClears::bonus_time() const {
  return felt::bonus_time(tier_);
}

double FeltClears::end_time() const {
  return felt::lifetime(tier_);
}

double FeltClears::_word_time() const {
  return felt::word_time(tier_);
}

double FeltClears::title_spring() const {
  return felt::spring(age_ - _word_time());
}

void FeltClears::_process(double delta) {
  age_ += delta;
  if (age_ >= end_time()) {
    stop();
    return;
  }
  _update_pose();
}

void FeltClears::_update_pose() {
  const float age = float(age_);
  const double t = age_ - _word_time();
  const float end = float(end_time());
  Caption& word = title();
  // The title's pose clock runs 1.53 times fast: 0.1 s after the word time it reads 0.153. The
  // second value rises from 0 to 1 over the last 0.36 s.
  word.pose(float(t) * 1.53f, smoothstep(end - 0.36f, end, age), 21.0f, false, false);
  // The felt lands soft: wider and flatter for a moment, sinking a little.
  const felt::SpringPose spring = felt::spring_pose(tier_, t);
  // Has to come after pose, because it multiplies the scale the word has at that point.
  word.set_scale(word.get_scale() * spring.scale);
  word.translate({0.0f, spring.baseline_drop});
  const float b = float(age_ - felt::FELT_DELAYS[std::size_t(tier_ - 1)]);
  // Complete 0.15 s before the end, so the combo parts finish fading before the title does.
  const float badge_fade = smoothstep(end - 0.60f, end - 0.15f, age);
  combo().pose((b - 0.16f) * 1.40f, badge_fade, -60.0f, true, false);
  // The number starts 0.13 s after the combo word, whose own pose clock reads 0.182 by then.
  combo_number().pose((b - 0.29f) * 1.43f, badge_fade, -65.0f, true, false);
  queue_redraw();
}

void FeltClears::_draw() {
  // The palette is empty until a launch fills it, and the drawing below indexes it by role.
  if (palette_.size() < 6 || field_.size.x <= 0.0f || field_.size.y <= 0.0f) return;
  const float age = float(age_);
  const double t = age_ - _word_time();
  const float end = float(end_time());
  // 1.
  draw_plush_clear();
  // 2. The felt halo behind the word.
  const float fade = 1.0f - smoothstep(end - 0.58f, end, age);
  // Begins 0.06 s before the word time and is full 0.23 s after it; at the word time itself it is
  // at about 0.11.
  const float halo = smoothstep(-0.06f, 0.23f, float(t)) * fade;
  const float edge = _caption_edge();
  const Vector2 at = title().get_position();
  // The widths follow the caption's edge while the heights are fixed. The wider spot goes first,
  // so the narrower one lies on top of it.
  felt_spot(at + Vector2(0.0f, 13.0f), {2.25f * edge, 160.0f}, palette_[WALL], halo * 0.57f);
  felt_spot(at + Vector2(0.0f, 30.0f), {1.59f * edge, 111.0f}, palette_[MIDDLE], halo * 0.54f);
  // 3. The puffs, and the motifs that pop out of them.
  const std::vector<felt::PuffSite> sites = felt::puff_sites(tier_, edge);
  for (std::size_t j = 0; j < sites.size(); ++j) {
    const felt::PuffSite& site = sites[j];
    // Each puff has its own clock, negative until its start; the shown flags of the puff and the
    // motif decide whether anything is drawn.
    const double tau = t - site.start;
    draw_puff(int(j), site.center, tau, fade * site.strength);
    // The sites and motifs_ are filled by separate calls, hence the bounds check. Unlike the puff,
    // the motif takes fade and strength apart.
    if (j < motifs_.size() && motifs_[j]) draw_motif(motifs_[j], site.center, tau, fade, site.strength);
  }
}

void FeltClears::felt_spot(Vector2 point, Vector2 size, Color tone, float opacity) {
  draw_glow_spot(*this, felt::felt_glow(), point, size, tone, opacity);
}

void FeltClears::draw_plush_clear() {
  std::vector<felt::LineAxis> lines;
  lines.reserve(axes_.size());
  for (const LaneAxis& axis : axes_) lines.push_back({axis.from, axis.to, axis.vertical});
  // The beads run on age_, not on the title clock, so their timing does not shift with the tier's
  // word time.
  for (const felt::SoftSpot& bead : felt::beads(lines, age_)) {
    felt_spot(bead.center, bead.size, palette_[std::size_t(bead.palette_index)], bead.opacity);
  }
}

void FeltClears::draw_puff(int index, Vector2 center, double tau, float fade) {
  const felt::PuffDrawing drawing = felt::puff(tier_, index, center, tau, fade);
  if (!drawing.shown) return;
  felt_spot(drawing.body.center, drawing.body.size, palette_[LIGHT], drawing.body.opacity);
  // Each tuft's glow is drawn before its dot, which keeps the dot on top.
  for (const felt::Tuft& tuft : drawing.tufts) {
    felt_spot(tuft.glow.center, tuft.glow.size, palette_[LIGHT], tuft.glow.opacity);
    if (tuft.opacity > 0.0f)
      felt::draw_felt_dot(*this, tuft.center, tuft.radius, at_opacity(palette_[MIDDLE], tuft.opacity));
  }
}

void FeltClears::draw_motif(const std::shared_ptr<engine::Texture>& image, Vector2 root, double tau,
                            float fade, float strength) {
  // An image of zero height counts as square, which avoids dividing by zero.
  const float aspect =
      image->height() > 0 ? float(image->width()) / float(image->height()) : 1.0f;
  const felt::MotifPose pose = felt::motif(tier_, root, tau, fade, strength, aspect);
  if (!pose.shown) return;
  // With the origin moved to the motif's point, a rectangle starting at minus half its size is
  // centred there and turns about its middle: a 40 by 30 motif starts at (-20, -15).
  draw_set_transform(pose.point, pose.rotation);
  draw_texture_rect(image, {pose.size * -0.5f, pose.size}, false, {1.0f, 1.0f, 1.0f, pose.opacity});
  // Without this reset the next puff, given in the node's own coordinates, would be drawn shifted
  // and turned.
  draw_set_transform({0.0f, 0.0f});
}

}  // namespace line_clears
