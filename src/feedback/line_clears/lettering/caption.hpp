#pragma once
// One word of the clear lettering: a letter per character, each showing its cell of a baked
// glyph atlas (sampling kept inside the cell) under its own place, tilt, scale and opacity, all
// drawn by the caption with one shader material: a colour or glint change is one parameter
// write for the whole word, and the word is one draw call rather than one per letter. Letters
// are made once per position and reused by every later word; those past the current word are
// hidden.

#include <memory>
#include <string_view>
#include <vector>

#include "board/combo_palette.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"
#include "feedback/glyph_table.hpp"
#include "feedback/line_clears/lettering/lettering_layout.hpp"

namespace line_clears {

// Which shader the letters carry. Effects that give a caption a shader of their own add its
// kind here; code that must know the shader asks this tag, never the shader itself.
enum class PaintKind {
  Lettering,
  SingleLine,
  Faceted,
  Opal,
  Satin,
  Glaze,
  Vezodarer,
  Chrome,
  Signal,
  Neon,
  Water,
  Felt,
  Lamp
};

// The five colour parameters of the letter material. Side and depth stay unset (the shader's
// own) until a whole set is given; tinting then keeps them unset.
using LetterColors = board::ComboPalette::CaptionPaint;

// One letter: its atlas cell and how it is placed, in caption units.
struct Glyph {
  std::shared_ptr<engine::Texture> atlas;
  Rect2 region;    // atlas pixels
  Vector2 offset;  // of the cell from the letter's origin (the ink start, halfway up the cell)
  // The part of the cell that is drawn: its ink with room for the shaders' keyline, side walls
  // and shadow; the rest of the cell is empty and not worth shading.
  Rect2 drawn;
  Vector2 position;
  float rotation = 0.0f;
  Vector2 scale{0.5f, 0.5f};
  float opacity = 1.0f;
  bool visible = false;

  engine::Transform2D transform() const {
    return engine::Transform2D::from_components(rotation, scale, position);
  }
  // The cell, in the letter's own frame.
  Rect2 rect() const { return {offset, region.size}; }
  Rect2 drawn_rect() const { return {offset + drawn.position - region.position, drawn.size}; }
};

class Caption : public engine::Node2D {
 public:
  Caption();

  // Lays the word out in the main atlas, or in the single-line atlas when `single`, and gives
  // the letters that style's shader (undoing any an effect put there). It rests at base_scale,
  // or narrower so that it spans at most `limit` units. A character without a cell is left out
  // with an error. Returns the number of letters set.
  int set_caption(std::string_view text, float base_scale, float limit, bool single = false);
  // Places and animates the word for one frame (see word_pose and letter_pose); the horizontal
  // position stays as the owner set it. A word that comes to rest asks for no redraw, so a
  // cached caption keeps its picture.
  void pose(float elapsed, float fade, float y, bool compact, bool static_pose);
  // A look's own stiffening of the posed letters: pose() then scales the word by `stretch`
  // after it placed the glint, and passes each letter (with its rest and the word's width)
  // through `settle` before it shows. set_caption() undoes it.
  using LetterSettle = void (*)(Glyph& letter, float rest, float width);
  void set_settle(Vector2 stretch, LetterSettle settle);
  // The ink of the letters that show (opacity 0.02 or more), each cell shrunk by 12 atlas
  // pixels, in the parent's coordinates; empty when the caption is hidden or shows no letter.
  Rect2 ink_bounds() const;

  int letter_count() const { return letters_; }
  // Letters made so far; can exceed letter_count() after a longer word.
  int glyph_pool_size() const { return int(glyphs_.size()); }
  const Glyph& glyph(int index) const { return glyphs_[std::size_t(index)]; }
  // For effects that settle the posed letters further (a stretched layout, a hop): changes to
  // the letter show at the next redraw, which this asks for.
  Glyph& edit_glyph(int index) {
    queue_redraw();
    return glyphs_[std::size_t(index)];
  }
  float rest(int index) const { return rest_[std::size_t(index)]; }
  float width() const { return width_; }
  float type_scale() const { return type_scale_; }
  float scaled_width() const { return width_ * type_scale_; }
  bool classic() const { return classic_; }

  // For words that rest for most of their effect: drawn once into a picture when they come to
  // rest and that picture copied in the frames after. The letters' shaders may read their
  // canvas places, which the picture keeps.
  void set_pictured_at_rest(bool pictured);

  engine::ShaderMaterial& paint() const { return *paint_; }
  PaintKind paint_kind() const { return kind_; }
  void set_paint(PaintKind kind, std::shared_ptr<engine::Shader> shader);
  const LetterColors& colors() const { return colors_; }
  void set_colors(Color cream, Color peach, Color coral, Color side_tint, Color depth);
  // The combo badge's tint over the face colours (and side and depth where they are set).
  void tint(Color tint);

  // For words whose letters come from more than one image: letter `index` shows `cell` of
  // `atlas` (a cell laid out like the main atlas's). recount() then lays the word out again.
  void replace_glyph(int index, std::shared_ptr<engine::Texture> atlas,
                     const feedback::GlyphRegion& cell);
  void recount(float base_scale, float limit);
  // The same with `tracking` atlas pixels added to every advance instead of the main style's.
  void recount(float base_scale, float limit, float tracking);

 protected:
  void _draw() override;

 private:
  Glyph& letter(int index);
  // The global transform the caption would have at `scale` and `position`.
  engine::Transform2D global_transform_at(Vector2 scale, Vector2 position) const;
  void place_cell(Glyph& glyph, std::shared_ptr<engine::Texture> atlas,
                  const feedback::GlyphRegion& cell, float margin);
  void write_colors();

  std::vector<Glyph> glyphs_;
  std::vector<float> rest_;
  std::vector<float> cell_widths_;
  int letters_ = 0;
  float width_ = 0.0f;
  float type_scale_ = 1.0f;
  bool classic_ = false;
  Vector2 stretch_{1.0f, 1.0f};
  LetterSettle settle_ = nullptr;
  std::shared_ptr<engine::ShaderMaterial> paint_;
  PaintKind kind_ = PaintKind::Lettering;
  LetterColors colors_;
};

// Moves the combo word and number up together until the lower of them ends 8 units above the
// title's ink (nothing when they already do, or when either side shows no ink).
void keep_combo_above(const Caption& title, Caption& combo, Caption& number);

}  // namespace line_clears
