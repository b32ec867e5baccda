/*
 * Keeps a list of glyphs to rasterise and works through it in small steps. Adding turns a label's
 * text into glyphs without duplicates, and each step asks the fonts for the next few images, which
 * fills the shared atlas. The atlas's layout generation tells a finished plan whether it must be
 * walked again.
 */
#include "engine/render/glyphs_ahead.hpp"

#include <algorithm>
#include <string>

#include "engine/render/font.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/label.hpp"
#include "engine/render/text_translation.hpp"

namespace engine {

void GlyphsAhead::add(const Label& label, std::string_view text) {
  std::shared_ptr<Font> font = label.get_theme_font();
  if (!font) return;
  std::string shown = translate_text(text);
  if (label.is_uppercase()) shown = to_upper(shown);
  // As the batcher sizes them: the label's size in screen pixels.
  const float scale = label.get_global_transform_with_canvas().length_scale();
  if (scale <= 0) return;
  const float size = label.get_font_size();
  const std::vector<float> outlines = label.glyph_outlines();
  for (const ShapedGlyph& shaped : font->shape(shown, size).glyphs) {
    if (shaped.font == nullptr) continue;
    for (const float outline : outlines) {
      const Glyph glyph{shaped.font, shaped.glyph, size * scale, outline * scale};
      if (std::find(glyphs_.begin(), glyphs_.end(), glyph) == glyphs_.end())
        glyphs_.push_back(glyph);
    }
  }
  if (std::find(fonts_.begin(), fonts_.end(), font) == fonts_.end())
    fonts_.push_back(std::move(font));
  // No longer counts as finished: new glyphs sit past next_, and if there were none the next step
  // walks the list again.
  checked_layout_ = ~std::uint64_t{0};
}

void GlyphsAhead::clear() {
  glyphs_.clear();
  fonts_.clear();
  next_ = 0;
  checked_layout_ = ~std::uint64_t{0};
}

bool GlyphsAhead::step(int budget) {
  GlyphAtlas& atlas = GlyphAtlas::instance();
  if (next_ >= glyphs_.size()) {
    if (atlas.layout_generation() == checked_layout_) return true;
    next_ = 0;  // glyphs may have gone since: look through the plan again
  }
  const std::uint64_t layout = atlas.layout_generation();
  const int inserted = atlas.insertion_count();
  // The budget counts atlas insertions, not glyphs visited, so glyphs that cause none are passed
  // over at no charge.
  while (next_ < glyphs_.size() && atlas.insertion_count() - inserted < budget) {
    const Glyph& g = glyphs_[next_];
    GlyphImage image;
    // Called for its effect on the atlas; the image itself is dropped.
    g.font->glyph_image(g.glyph, g.pixel_size, g.outline_px, image);
    ++next_;
  }
  if (next_ < glyphs_.size()) return false;
  // Evictions made by this very pass may have taken glyphs it placed earlier.
  checked_layout_ = layout == atlas.layout_generation() ? layout : ~std::uint64_t{0};
  // False if the layout moved during this call, so the next step starts from the first glyph. An
  // empty plan gives true.
  return checked_layout_ == layout;
}

}  // namespace engine
