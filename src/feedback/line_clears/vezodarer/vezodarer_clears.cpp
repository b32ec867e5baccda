/*
 * Lays a beat-driven rhythm over the opal effect. A launch colours the three captions and draws
 * the puff seeds; each pose update then bends the title's letters and refills the candy layer's
 * list, which that layer reads when it draws. The effect's own drawing adds the glows and blooms.
 * Pops, puffs and blooms read the same beat table and the same time since the word, so they stay
 * in step.
 */
#include "feedback/line_clears/vezodarer/vezodarer_clears.hpp"

#include "feedback/effect_math.hpp"
#include "themes/vezodarer/materials/butter_art.hpp"

namespace line_clears {

using feedback::smoothstep;

// Loaded on the first call and then shared by the three captions and by later launches.
std::shared_ptr<engine::Shader> vezodarer_lettering_shader() {
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(VEZODARER_SHADER);
  return shader;
}

void Puffs::_enter_tree() {
  Node2D::_enter_tree();
  // The texture doubles as the mark that set-up is done, so entering the tree again keeps the
  // material and image.
  if (tile_image_) return;
  themes::ButterArt::prepare();
  set_material(themes::ButterArt::tile_material());
  tile_image_ = engine::Texture::from_image(engine::Image::filled(8, 8, 0xFFFFFFFFu));
}

void Puffs::_draw() {
  if (!tile_image_) return;
  for (const PuffTile& tile : puffs) {
    // The square is laid around the origin, so the tile turns and stretches about its own centre.
    draw_set_transform(tile.p, tile.angle, tile.stretch);
    draw_texture_rect(tile_image_,
                      Rect2(Vector2(-tile.size, -tile.size) / 2.0f, Vector2(tile.size, tile.size)),
                      false, tile.color);
  }
  draw_set_transform({0.0f, 0.0f});
}

void VezodarerClears::_enter_tree() {
  OpalClears::_enter_tree();
  if (candy_ != nullptr) return;
  candy_ = make_child<Puffs>();
  candy_->set_z_index(-1);
}

void VezodarerClears::launch_tier(int line_count, int combo_value, const Rect2& area,
                                  std::span<const std::int32_t> rows,
                                  std::span<const std::int32_t> columns, float pitch) {
  OpalClears::launch_tier(line_count, combo_value, area, rows, columns, pitch);
  const std::array<Color, 6> p = vezodarer::palette(tier_);
  palette_.assign(p.begin(), p.end());
  const std::size_t r = std::size_t(opal::row(tier_));
  const Color base = vezodarer::BASE[r];
  for (Caption* caption : {&title(), &combo(), &combo_number()}) {
    caption->set_paint(PaintKind::Vezodarer, vezodarer_lettering_shader());
    caption->set_colors(vezodarer::FACE[r], base.lightened(0.11f), base, base.darkened(0.42f),
                        vezodarer::LETTER_DEPTH);
  }
  // The seeds must be in place before the pose below, which turns them into this launch's first
  // puffs.
  puff_paths_ = vezodarer::puff_seeds(tier_);
  _update_pose();
}

void VezodarerClears::_update_pose() {
  OpalClears::_update_pose();
  // The poses inside the family's launch run before the candy lettering is set: no pops yet.
  if (candy_ == nullptr || title().paint_kind() != PaintKind::Vezodarer) return;
  const float time = float(age_ - _word_time());
  const float fade = vezodarer::pop_fade(float(end_time()), float(age_));
  // Pops go first: the puffs start from the letters' centres as moved by them.
  _apply_local_pops(time, fade);
  _pose_puffs(time, fade);
  // Between the last pop and the fade the words rest.
  for (Caption* caption : {&title(), &combo(), &combo_number()})
    caption->set_pictured_at_rest(true);
}

// Moves and scales each glyph relative to its present pose, so a second call on the same pose
// would add up. In tier 4 a ripple of 0.75 lifts a letter by 9.04 * 0.75 = 6.78 units and scales
// it to about 0.966 by 1.071; a negative ripple lowers, widens and flattens it.
void VezodarerClears::_apply_local_pops(float time, float fade) {
  Caption& word = title();
  const int letters = word.letter_count();
  const float rise = 7.8f + 0.31f * float(tier_);
  for (int i = 0; i < letters; ++i) {
    const float r = vezodarer::ripple(tier_, i, letters, time, fade);
    if (r == 0.0f) continue;
    Glyph& glyph = word.edit_glyph(i);
    glyph.position.y -= r * rise;
    glyph.scale = glyph.scale * Vector2(1.0f - 0.045f * r, 1.0f + 0.095f * r);
  }
}

void VezodarerClears::_pose_puffs(float time, float fade) {
  const std::span<const vezodarer::Beat> beats = vezodarer::beats(tier_);
  const int letters = title().letter_count();
  candy_->puffs.clear();
  for (const vezodarer::PuffSeed& seed : puff_paths_) {
    const vezodarer::PuffPose pose = vezodarer::puff_pose(tier_, seed, time, fade);
    if (!pose.shown) continue;
    // The index needs no check here: puff_pose returns a pose that is not shown for a beat outside
    // the tier's table.
    const int letter = vezodarer::beat_letter(beats[std::size_t(seed.beat)].x, letters);
    // True only for an empty title, where beat_letter gives 0 and there is no glyph to start from.
    if (letter >= letters) continue;
    candy_->puffs.push_back(
        {_glyph_center(letter) + pose.offset, pose.angle, pose.size, pose.color, pose.stretch});
  }
  candy_->queue_redraw();
}

Vector2 VezodarerClears::_glyph_center(int index) const {
  return _letter_point(index, title().glyph(index).rect().get_center());
}

void VezodarerClears::_draw() {
  if (palette_.size() < 6 || !field_.has_area()) return;
  const float age = float(age_);
  const float hold = float(end_time());
  const float time = float(age_ - _word_time());
  _draw_reflections_on_board();
  // Zero until 0.02 s after the word time, full from 0.20 s, and falling over the last 0.55 s:
  // with an end at 3 s, from 2.45 s on. The reflections above do not depend on it.
  const float strength = smoothstep(0.02f, 0.20f, time) * (1.0f - smoothstep(hold - 0.55f, hold, age));
  if (strength <= 0.0f) return;
  const float edge = _caption_edge();
  const Vector2 at = title().get_position();
  _soft_spot(at + Vector2(0.0f, 12.0f), {2.44f * edge, 164.0f}, palette_[MIDDLE], 0.40f * strength);
  _soft_spot(at + Vector2(0.0f, 3.0f), {2.22f * edge, 119.0f}, palette_[LIGHT], 0.43f * strength);
  const int letters = title().letter_count();
  if (letters == 0) return;
  for (const vezodarer::Beat& beat : vezodarer::beats(tier_)) {
    const float bloom = vezodarer::beat_bloom(beat, time);
    _soft_spot(_glyph_center(vezodarer::beat_letter(beat.x, letters)), {119.0f, 105.0f},
               palette_[LIGHT], 0.47f * bloom * strength);
  }
}

}  // namespace line_clears
