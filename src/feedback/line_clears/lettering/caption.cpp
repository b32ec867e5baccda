/*
 * Lays out a word as glyph cells, poses its letters over time and draws them through one shader
 * material. Setting a caption fills the glyphs, rest positions and cell widths, from which the
 * total width and type scale follow. Each pose then derives the word's transform, the glint and
 * every letter's state from these, and requests a redraw when a letter has changed. Ink bounds
 * read the posed letters, so they are meaningful after a pose.
 */
#include "feedback/line_clears/lettering/caption.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"
#include "feedback/line_clears/lettering/lettering_atlases.hpp"
#include "feedback/line_clears/lettering/lettering_shaders.hpp"

namespace line_clears {
namespace {

std::string describe_missing(const std::vector<char32_t>& missing, std::string_view text) {
  std::string out;
  for (const char32_t code : missing) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X ", static_cast<unsigned>(code));
    out += name;
  }
  return out + "in \"" + std::string(text) + "\"";
}

}  // namespace

Caption::Caption() : paint_(std::make_shared<engine::ShaderMaterial>(lettering_shader())) {
  set_material(paint_);
  set_texture_filter(engine::TextureFilter::Linear);
  // The lettering material's own colours until an owner sets some.
  colors_.cream = LETTERING_DEFAULT_COLORS[0];
  colors_.peach = LETTERING_DEFAULT_COLORS[1];
  colors_.coral = LETTERING_DEFAULT_COLORS[2];
}

// Grows the glyphs, rest positions and cell widths together, so one index is valid in all three.
// The index must not be negative.
Glyph& Caption::letter(int index) {
  while (int(glyphs_.size()) <= index) {
    glyphs_.emplace_back();
    rest_.push_back(0.0f);
    cell_widths_.push_back(0.0f);
  }
  return glyphs_[std::size_t(index)];
}

void Caption::place_cell(Glyph& glyph, std::shared_ptr<engine::Texture> atlas,
                         const feedback::GlyphRegion& cell, float margin) {
  glyph.atlas = std::move(atlas);
  glyph.region = Rect2(float(cell.x), float(cell.y), float(cell.width), float(cell.height));
  // The letter's origin sits at the left edge of the ink, halfway up the cell.
  glyph.offset = {-margin, -float(cell.height) / 2.0f};
  glyph.drawn = glyph.atlas ? drawn_part(*glyph.atlas, glyph.region) : glyph.region;
  queue_redraw();
}

int Caption::set_caption(std::string_view text, float base_scale, float limit, bool single) {
  classic_ = single;
  // Drops the stretch and settle of the previous word, so an owner that wants them must set them
  // after this call.
  set_settle({1.0f, 1.0f}, nullptr);
  set_paint(single ? PaintKind::SingleLine : PaintKind::Lettering,
            single ? single_clear_shader() : lettering_shader());
  const LetteringStyle& style = lettering_style(single);
  const WordLayout layout = lay_out_word(text, style);
  // Characters without a glyph are logged and the word goes on without them, so the letter count
  // can be smaller than the text's length.
  if (!layout.missing.empty()) {
    engine::push_error("Schriftzug: Zeichen ohne Glyphe ausgelassen",
                       describe_missing(layout.missing, text));
  }
  const std::shared_ptr<engine::Texture> atlas = lettering_atlas(style);
  letters_ = int(layout.cells.size());
  for (int i = 0; i < letters_; ++i) {
    Glyph& glyph = letter(i);
    place_cell(glyph, atlas, layout.cells[std::size_t(i)], style.margin);
    rest_[std::size_t(i)] = layout.rest[std::size_t(i)];
    cell_widths_[std::size_t(i)] = float(layout.cells[std::size_t(i)].width);
    glyph.visible = true;
  }
  // Glyphs left over from a longer word are hidden, not removed, and are used again by the next
  // long one.
  for (std::size_t i = std::size_t(letters_); i < glyphs_.size(); ++i) glyphs_[i].visible = false;
  width_ = layout.width;
  type_scale_ = type_scale_for(width_, base_scale, limit);
  return letters_;
}

// Swaps the picture and its cell width but leaves the rest positions and total width alone; call
// recount() afterwards if the new cell is wider or narrower. An index outside the current word is
// ignored.
void Caption::replace_glyph(int index, std::shared_ptr<engine::Texture> atlas,
                            const feedback::GlyphRegion& cell) {
  if (index < 0 || index >= letters_) return;
  place_cell(glyphs_[std::size_t(index)], std::move(atlas), cell, lettering_style(false).margin);
  cell_widths_[std::size_t(index)] = float(cell.width);
}

void Caption::recount(float base_scale, float limit) {
  recount(base_scale, limit, lettering_style(false).tracking);
}

void Caption::recount(float base_scale, float limit, float tracking) {
  const LetteringStyle& style = lettering_style(false);
  width_ = 0.0f;
  for (int i = 0; i < letters_; ++i) {
    // Each letter rests where the advances before it end: advances of 40, 30 and 50 give rests of
    // 0, 40 and 70 and a width of 120.
    rest_[std::size_t(i)] = width_;
    width_ += letter_advance(cell_widths_[std::size_t(i)], style.margin, tracking);
  }
  type_scale_ = type_scale_for(width_, base_scale, limit);
}

engine::Transform2D Caption::global_transform_at(Vector2 scale, Vector2 position) const {
  // As get_global_transform() works it out, so the glint lies where it did before the stretch.
  engine::Transform2D t = engine::Transform2D::from_components(get_rotation(), scale, position);
  // Applies the parents' transforms from the inside out and stops at a canvas layer, whose own
  // transform stays out. Parents that are not canvas items are passed over.
  for (engine::Node* n = get_parent(); n && !engine::node_cast<engine::CanvasLayer>(n);
       n = n->get_parent())
    if (auto* item = engine::node_cast<engine::CanvasItem>(n)) t = item->get_transform() * t;
  return t;
}

void Caption::set_pictured_at_rest(bool pictured) {
  set_cached(pictured);
  paint_->set_still_in_place(pictured);
}

// Both values are read by pose(), so a change shows from the next pose on.
void Caption::set_settle(Vector2 stretch, LetterSettle settle) {
  stretch_ = stretch;
  settle_ = settle;
}

void Caption::pose(float elapsed, float fade, float y, bool compact, bool static_pose) {
  const WordPose word = word_pose(type_scale_, elapsed, fade, y, compact, static_pose);
  const Vector2 position{get_position().x, word.y};
  // Worked out with the plain word scale before the stretch is applied, so the stretch does not
  // shift the glint.
  const engine::Transform2D global = global_transform_at({word.scale, word.scale}, position);
  set_scale(Vector2(word.scale, word.scale) * stretch_);
  set_position(position);
  // Half the word's width on screen: a width of 400 under a global scale of 0.5 gives 100.
  const float span = width_ * global.x.length() / 2.0f;
  paint_->set_shader_parameter(
      "glint_x", glint_position(word, global.origin, lettering_style(classic_).slant, span));
  // Depends on the style chosen in set_caption(), not on the paint kind, so a lettering word given
  // another paint still receives its depth.
  if (!classic_) paint_->set_shader_parameter("side_depth", word.side_depth);
  bool moved = false;
  for (int i = 0; i < letters_; ++i) {
    const LetterPose letter =
        letter_pose(i, rest_[std::size_t(i)], width_, elapsed, fade, compact, classic_);
    Glyph& glyph = glyphs_[std::size_t(i)];
    // A copy from before the update. The comparison comes after the settle, so its changes to
    // position, rotation, scale and opacity count too, and a resting word causes no redraw.
    const Glyph shown = glyph;
    glyph.position = letter.position;
    glyph.rotation = letter.rotation;
    glyph.scale = letter.scale;
    glyph.opacity = letter.opacity;
    // Works on values freshly set from the letter pose, so its changes do not add up from one pose
    // to the next.
    if (settle_ != nullptr) settle_(glyph, rest_[std::size_t(i)], width_);
    moved = moved || glyph.position != shown.position || glyph.rotation != shown.rotation ||
            glyph.scale != shown.scale || glyph.opacity != shown.opacity;
  }
  if (moved) queue_redraw();
}

void Caption::_draw() {
  for (int i = 0; i < letters_; ++i) {
    const Glyph& glyph = glyphs_[std::size_t(i)];
    if (!glyph.visible || glyph.opacity <= 0.0f || !glyph.atlas || !glyph.drawn.has_area())
      continue;
    draw_set_transform_matrix(glyph.transform());
    draw_texture_rect_region(glyph.atlas, glyph.drawn_rect(), glyph.drawn,
                             Color(1, 1, 1, glyph.opacity));
  }
  // Resets the transform so that nothing drawn later inherits the last letter's.
  draw_set_transform({});
}

// The box is in the parent's space, so comparing two captions needs a common parent. Hidden
// captions and those without a letter of at least 0.02 opacity give an empty box.
Rect2 Caption::ink_bounds() const {
  if (!is_visible()) return {};
  const engine::Transform2D caption = get_transform();
  Rect2 ink;
  bool any = false;
  for (int i = 0; i < letters_; ++i) {
    const Glyph& glyph = glyphs_[std::size_t(i)];
    if (!glyph.visible || glyph.opacity < 0.02f) continue;
    // Takes 12 units off each side of the cell before the transform, so the trim scales with the
    // letter.
    const Rect2 box = (caption * glyph.transform()).xform(glyph.rect().grow(-12.0f));
    // The first box replaces the empty rectangle instead of merging with it, which keeps the
    // origin out of the result.
    ink = any ? ink.merge(box) : box;
    any = true;
  }
  return ink;
}

void Caption::set_paint(PaintKind kind, std::shared_ptr<engine::Shader> shader) {
  kind_ = kind;
  paint_->set_shader(std::move(shader));
}

void Caption::set_colors(Color cream, Color peach, Color coral, Color side_tint, Color depth) {
  colors_ = {cream, peach, coral, side_tint, depth};
  write_colors();
}

void Caption::tint(Color tint) {
  board::ComboPalette::apply(colors_, tint);
  write_colors();
}

void Caption::write_colors() {
  paint_->set_shader_parameter("cream", colors_.cream);
  paint_->set_shader_parameter("peach", colors_.peach);
  paint_->set_shader_parameter("coral", colors_.coral);
  // Side tint and depth are optional; while one is unset, the material keeps the value it has.
  if (colors_.side_tint) paint_->set_shader_parameter("side_tint", *colors_.side_tint);
  if (colors_.depth) paint_->set_shader_parameter("depth", *colors_.depth);
}

// Moves both captions by the same lift, so their places relative to each other stay. pose() sets y
// anew, so the lift has to be applied again after each pose.
void keep_combo_above(const Caption& title, Caption& combo, Caption& number) {
  const float lift =
      board::ComboPalette::keep_above(title.ink_bounds(), combo.ink_bounds(), number.ink_bounds());
  if (lift <= 0.0f) return;
  combo.translate({0.0f, -lift});
  number.translate({0.0f, -lift});
}

}  // namespace line_clears
