/*
 * Dresses the opal captions in glaze and keeps a layer of blossoms attached to the title's
 * letters. Entering the tree creates the layer, the launch sets paints and palette, and each later
 * pose rebuilds the layer's list from the tables for the current time. The layer keeps no timing
 * of its own: it draws the records it was last given. The effect's own `_draw` adds the board
 * reflections and the two glows.
 */
#include "feedback/line_clears/porcelain/ceramic_clears.hpp"

#include "engine/render/shader_material.hpp"
#include "feedback/effect_math.hpp"

namespace line_clears {

using feedback::smoothstep;

std::shared_ptr<engine::Shader> glaze_lettering_shader() {
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(GLAZE_SHADER);
  return shader;
}

std::shared_ptr<engine::Shader> blossom_shader() {
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(BLOSSOM_SHADER);
  return shader;
}

void CeramicFlowers::_enter_tree() {
  Node2D::_enter_tree();
  // Entering the tree again keeps the material and texture from the first time.
  if (texture_) return;
  auto material = std::make_shared<engine::ShaderMaterial>();
  material->set_shader(blossom_shader());
  set_material(std::move(material));
  // The square's content is plain white, so its size in pixels doesn't matter; the record's
  // diameter sets the size on screen.
  texture_ = engine::Texture::from_image(engine::Image::filled(4, 4, 0xFFFFFFFFu));
}

void CeramicFlowers::_draw() {
  if (!texture_) return;
  for (const BlossomRecord& b : blooms) {
    draw_set_transform(b.position, b.angle, b.scale);
    // The rectangle is centred on the origin, so the angle and scale act about the blossom's
    // middle.
    draw_texture_rect(texture_, Rect2(Vector2(-b.diameter, -b.diameter) / 2.0f,
                                      Vector2(b.diameter, b.diameter)),
                      false, b.color);
  }
  draw_set_transform({0.0f, 0.0f});
}

void CeramicClears::_enter_tree() {
  OpalClears::_enter_tree();
  // A second entry into the tree must not add another layer.
  if (flowers_ != nullptr) return;
  flowers_ = make_child<CeramicFlowers>();
  flowers_->set_z_index(-1);
}

void CeramicClears::launch_tier(int line_count, int combo_value, const Rect2& area,
                                std::span<const std::int32_t> rows,
                                std::span<const std::int32_t> columns, float pitch) {
  OpalClears::launch_tier(line_count, combo_value, area, rows, columns, pitch);
  const Color b = ceramic::COBALT[std::size_t(opal::row(tier_))];
  for (Caption* caption : {&title(), &combo(), &combo_number()}) {
    caption->set_paint(PaintKind::Glaze, glaze_lettering_shader());
    caption->set_colors(ceramic::PORCELAIN, b, b.darkened(0.43f), b.darkened(0.58f),
                        ceramic::DEPTH);
  }
  // Has to follow the loop, which gives the combo number the same colours as the words.
  combo_number().set_colors(ceramic::PORCELAIN, Color::hex_rgb(0x527AAF), b.darkened(0.33f),
                            b.darkened(0.50f), ceramic::DEPTH);
  const std::array<Color, 6> colors = ceramic::palette(tier_);
  palette_.assign(colors.begin(), colors.end());
  // The glaze is in place now, so this pose is the one that puts out blossoms for the new launch.
  _update_pose();
}

void CeramicClears::_update_pose() {
  OpalClears::_update_pose();
  // The poses inside the family's launch run before the glaze is set: no blossoms yet.
  if (flowers_ == nullptr || title().paint_kind() != PaintKind::Glaze) return;
  _place_blossoms();
}

void CeramicClears::_place_blossoms() {
  const float fade = ceramic::blossom_fade(float(end_time()), float(age_));
  const float t = float(age_ - _word_time());
  const Caption& word = title();
  // The list starts empty at each pose, so a blossom that is no longer shown disappears without
  // separate removal.
  flowers_->blooms.clear();
  for (const ceramic::Sprout& sprout : ceramic::sprouts(tier_, t)) {
    const ceramic::BlossomPose pose = ceramic::blossom_pose(tier_, sprout, fade);
    if (!pose.shown) continue;
    const int letter = ceramic::anchor_letter(sprout.anchor, word.letter_count());
    // An anchor can fall outside a short word; the blossom is then left out rather than reading a
    // glyph that doesn't exist.
    if (letter >= word.letter_count()) continue;
    // Asks for the letter's point anew at each pose, so the blossom stays on a moving letter.
    const Vector2 origin = _letter_point(letter, word.glyph(letter).rect().get_center());
    flowers_->blooms.push_back(
        {origin + pose.offset, pose.angle, pose.diameter, pose.color, pose.scale});
  }
  flowers_->queue_redraw();
}

void CeramicClears::_draw() {
  // `palette_` is indexed below, so nothing is drawn until it is filled.
  if (palette_.size() < 6 || !field_.has_area()) return;
  const float age = float(age_);
  const float end = float(end_time());
  const float t = float(age_ - _word_time());
  _draw_reflections_on_board();
  // Fades in from just before the word to 0.23 s after it and out over the last 0.54 s: with an
  // end at 3.0, from 2.46.
  const float presence = smoothstep(-0.02f, 0.23f, t) * (1.0f - smoothstep(end - 0.54f, end, age));
  const float edge = _caption_edge();
  const Vector2 at = title().get_position();
  _soft_spot(at + Vector2(4.0f, 20.0f), {2.28f * edge, 147.0f}, palette_[MIDDLE], presence * 0.27f);
  // Drawn second, so the smaller ivory glow lies over the cobalt one.
  _soft_spot(at, {1.96f * edge, 104.0f}, ceramic::IVORY, presence * 0.36f);
}

}  // namespace line_clears
