#pragma once
// The celebration's lettering: "Combo" and the number springing in side by side with the
// praise word above them (a milestone wave), or the milestone caption alone over the count
// tile. Outlined text with a soft shadow, or pixel lettering with a hard offset edge and no
// soft shadow. It has no clock: its owner sets the age and asks for a redraw, and every redraw
// lays the texts out again from the fields.
//
// The outlined passes of one text would take more large glyph pictures than the shared glyph
// atlas holds in one frame (and would be made again as the number's scale moves), so each of
// the three texts is stamped once into a picture of its own, one text a frame, at the scale it
// shows on screen; a redraw then draws the three pictures posed and faded. A text shows once
// its picture is made. Its owner can have the pictures made ahead, while nothing shows.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/canvas_item.hpp"
#include "engine/render/font.hpp"
#include "engine/render/offscreen_canvas.hpp"

namespace line_clears {

class Lettering : public engine::Node2D {
 public:
  enum class Role { Word, Number, Subtitle };
  struct Item {
    Role role = Role::Word;
    std::string text;
    engine::Vector2 position;
    engine::Vector2 baseline;  // from the position, before the scale
    float size = 0;
    float outline = 0;
    engine::Vector2 scale{1, 1};
    float alpha = 1;
    engine::Color fill;
  };

  std::shared_ptr<engine::Font> face;
  std::string word, number, subtitle;
  engine::Color word_color, number_color, praise_color, contour, edge_color;
  bool instant = false;
  bool pixel = false;
  bool caption_only = false;
  float age = 0.0f;

  // The width of `text` in the face at `px` (0 without a face).
  float measure(const std::string& text, float px) const;
  // The largest size up to `px` at which `text` fits `width`.
  float fit(const std::string& text, float px, float width) const;
  // The texts a redraw draws now, in drawing order.
  std::vector<Item> layout() const;
  // Asks for the picture of the first text of the whole caption (every text shown) that is not
  // made for the scale it would show at now, one a frame as a redraw makes them. False once
  // every picture is made: a caption then uploads no glyphs in the frames it shows.
  bool stamp_ahead();
  // Whether a picture asked for is not made yet (made at the next frame drawn).
  bool stamping() const;

  // Draws one item's passes (soft shadow, edge and contour, fill) at its position, unscaled and
  // fully opaque: what a stamp holds. `canvas` records the commands.
  void draw_passes(engine::CanvasItem& canvas, const Item& item) const;
  // The rectangle around the item's position that its passes cover, in its own units.
  engine::Rect2 ink_rect(const Item& item) const;
  // The texels of the item's stamp (at `scale`, framing `rect`) that its glyphs can touch, with
  // a margin the linear filter reads across; nothing when a glyph's place is unknown.
  engine::Rect2 inked_texels(const Item& item, const engine::Rect2& rect, float scale) const;
  // The part of the role's stamp a redraw draws, in texels (nothing: the whole stamp).
  engine::Rect2 drawn_texels(Role role) const { return stamps_[std::size_t(role)].inked; }
  // The role's stamp as last made (null before its first).
  std::shared_ptr<engine::Texture> stamp_picture(Role role) const;

 protected:
  void _draw() override;

 private:
  class StampInk;
  struct Pass {
    engine::Vector2 offset;
    float outline = 0;  // 0: the fill
    engine::Color color;
  };
  struct Stamp {
    engine::OffscreenCanvas* canvas = nullptr;
    StampInk* ink = nullptr;
    std::string key;  // what it was last asked to hold
    engine::Rect2 rect;
    engine::Rect2 inked;  // the texels a redraw draws; nothing: all of them
  };

  std::vector<Pass> passes(const Item& item) const;

  void put(std::vector<Item>& items, Role role, const std::string& text, engine::Vector2 position,
           float px, engine::Color fill, float outline, engine::Vector2 zoom,
           float alpha = 1.0f) const;
  std::vector<Item> layout_at(float at, bool whole) const;
  Stamp& stamp(Role role);
  std::string stamp_key(const Item& item, float scale) const;
  float stamp_scale() const;
  // Whether the item's stamp holds it at `scale`; if not, asks for it to be made.
  bool stamped(const Item& item, float scale);

  std::array<Stamp, 3> stamps_{};
};

}  // namespace line_clears
