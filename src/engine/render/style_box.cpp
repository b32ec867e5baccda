/*
 * Turns a box style and a rectangle into canvas commands, and works out the margins that place a
 * control's content. Sizes and content rects both go through get_margin, so a style changes them
 * by overriding default_margin. The flat style paints shadow, fill and border in that order, each
 * over the last; the texture style cuts box and picture into a 3 x 3 grid and draws the matching
 * cells.
 */
#include "engine/render/style_box.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas_drawing.hpp"

namespace engine {

// Zero is a real margin: only a negative value asks for the style's default, so 0 on a bordered
// flat box lets content run over the border.
float StyleBox::get_margin(Side side) const {
  return content_margin[side] >= 0 ? content_margin[side] : default_margin(side);
}

Vector2 StyleBox::get_minimum_size() const {
  return {get_margin(SIDE_LEFT) + get_margin(SIDE_RIGHT),
          get_margin(SIDE_TOP) + get_margin(SIDE_BOTTOM)};
}

Rect2 StyleBox::content_rect(const Rect2& rect) const {
  return rect.grow_individual(-get_margin(SIDE_LEFT), -get_margin(SIDE_TOP),
                              -get_margin(SIDE_RIGHT), -get_margin(SIDE_BOTTOM));
}

void StyleBoxFlat::draw(CanvasDrawing& canvas, const Rect2& rect) const {
  const Rect2 box = rect.grow_individual(expand_margin[SIDE_LEFT], expand_margin[SIDE_TOP],
                                         expand_margin[SIDE_RIGHT], expand_margin[SIDE_BOTTOM]);
  if (box.size.x <= 0 || box.size.y <= 0) return;
  const auto radii = corner_radius;
  RoundedRectCommand base;
  base.radii = radii;
  base.antialiased = anti_aliasing;
  base.corner_detail = corner_detail;
  base.aa_width = anti_aliasing_size;

  const bool has_border =
      std::any_of(border_width.begin(), border_width.end(), [](float w) { return w > 0; }) &&
      border_color.a > 0;
  if (shadow_size > 0 && shadow_color.a > 0) {
    // With shadow_size 8 the core shrinks by 4 on each side and a corner radius of 10 becomes 6,
    // while the feather stays 8 wide.
    RoundedRectCommand shadow = base;
    // The solid core sits half a shadow inside so the blur straddles the box edge.
    shadow.rect = Rect2(box.position + shadow_offset, box.size).grow(-shadow_size * 0.5f);
    for (float& r : shadow.radii) r = std::max(0.0f, r - shadow_size * 0.5f);
    shadow.color = shadow_color;
    shadow.feather = shadow_size;
    // An opaque box hides the core when the offset keeps it inside (a pixel of margin for
    // the box's soft edge).
    const bool opaque_box = draw_center && bg_color.a >= 1 && (!has_border || border_color.a >= 1);
    // For shadow_size 8 this is 2.5: an offset of (2, 2) keeps the core under the box, (3, 0) does
    // not. Below size 3 it is negative, so this test fails even without an offset.
    const float margin = shadow_size * 0.5f - 1.5f;
    shadow.core_covered =
        shadow_core_covered || (opaque_box && std::fabs(shadow_offset.x) <= margin &&
                                std::fabs(shadow_offset.y) <= margin);
    shadow.core_hidden = shadow_core_hidden;
    canvas.draw_rounded_rect(shadow);
  }
  if (draw_center && bg_color.a > 0) {
    RoundedRectCommand fill = base;
    fill.rect = box;
    fill.color = bg_color;
    // A translucent or blended border lets the fill show through, so in those cases the fill keeps
    // the whole box.
    if (has_border && border_color.a >= 1 && !border_blend) {
      // Under an opaque border the fill only needs to reach a little under it.
      fill.rect = box.grow_individual(
          -std::max(0.0f, border_width[0] - 1), -std::max(0.0f, border_width[1] - 1),
          -std::max(0.0f, border_width[2] - 1), -std::max(0.0f, border_width[3] - 1));
      for (int c = 0; c < 4; ++c) {
        // Picks the two sides that meet at corner c: left or right, then top or bottom. The wider
        // one counts: with borders of 4 and a radius of 10 the fill moves in by 3 and its radius
        // drops to 7.
        const float inset =
            std::max(border_width[c == 0 || c == 3 ? 0 : 2], border_width[c < 2 ? 1 : 3]);
        fill.radii[static_cast<std::size_t>(c)] =
            std::max(0.0f, radii[static_cast<std::size_t>(c)] - std::max(0.0f, inset - 1));
      }
    }
    canvas.draw_rounded_rect(fill);
  }
  if (has_border) {
    RoundedRectCommand ring = base;
    ring.rect = box;
    ring.color = border_color;
    ring.inner_color = border_blend ? bg_color : border_color;
    ring.border = border_width;
    canvas.draw_rounded_rect(ring);
  }
}

void StyleBoxTexture::draw(CanvasDrawing& canvas, const Rect2& rect) const {
  if (!texture) return;
  const Rect2 box = rect.grow_individual(expand_margin[SIDE_LEFT], expand_margin[SIDE_TOP],
                                         expand_margin[SIDE_RIGHT], expand_margin[SIDE_BOTTOM]);
  const Rect2 src = region.has_area() ? region
                                      : Rect2(0, 0, static_cast<float>(texture->width()),
                                              static_cast<float>(texture->height()));
  const float ml = texture_margin[SIDE_LEFT], mt = texture_margin[SIDE_TOP];
  const float mr = texture_margin[SIDE_RIGHT], mb = texture_margin[SIDE_BOTTOM];
  // Four cut lines per axis bound three columns and three rows. A 32 texel wide source with
  // margins of 8 is cut at 0, 8, 24, 32, and a box 100 wide at 0, 8, 92, 100, so just the middle
  // column stretches.
  const float sx[4] = {src.position.x, src.position.x + ml, src.end().x - mr, src.end().x};
  const float sy[4] = {src.position.y, src.position.y + mt, src.end().y - mb, src.end().y};
  const float dx[4] = {box.position.x, box.position.x + ml, box.end().x - mr, box.end().x};
  const float dy[4] = {box.position.y, box.position.y + mt, box.end().y - mb, box.end().y};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !draw_center) continue;
      const Rect2 d(dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]);
      const Rect2 s(sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]);
      // A zero margin gives an empty column or row, and a box smaller than its two margins gives a
      // negative middle; neither has anything to draw.
      if (d.size.x <= 0 || d.size.y <= 0 || s.size.x <= 0 || s.size.y <= 0) continue;
      canvas.draw_texture_rect_region(texture, d, s, modulate, false, true);
    }
  }
}

}  // namespace engine
