/*
 * Works out which parts of a picture lie hidden behind opaque things drawn over it, and paints
 * only the rest. Registered covers are kept as borrowed pointers, so they must stay alive for as
 * long as update_holes runs. That call turns the covers into rectangles in the picture's own
 * units, and requests a redraw only when the result differs from the last one. _draw then rounds
 * those rectangles to whole texels and draws the remaining area as strips.
 */
#include "themes/art/cut_out_picture.hpp"

#include <algorithm>
#include <cmath>

namespace themes {

namespace {

// The bounds are half-open and must lie inside the image. Reads the fourth byte of each four-byte
// texel, so the caller has to rule out other formats first.
bool opaque_rect(const engine::Image& image, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* row = image.pixels.data() + std::size_t(y) * std::size_t(image.width) * 4;
    for (int x = x0; x < x1; ++x) {
      if (row[std::size_t(x) * 4 + 3] != 255) return false;
    }
  }
  return true;
}

// The opacity the item is drawn with, every modulation above it included.
float shown_alpha(const engine::CanvasItem& item) {
  // Self modulation tints the item alone, so it is taken once here, while the plain modulation is
  // multiplied up through the ancestors.
  float alpha = item.get_self_modulate().a;
  for (const engine::CanvasItem* at = &item; at != nullptr; at = at->get_parent_item()) {
    alpha *= at->get_modulate().a;
  }
  return alpha;
}

}  // namespace

// Tries insets from 0 upward, so the first rectangle that passes is the largest. A 200 by 100
// image whose corners clear at inset 4 gives position (4, 4) and size (192, 92). The limit of half
// the shorter side keeps every tested rectangle at least one texel wide and high.
engine::Rect2 opaque_middle(const engine::Texture& texture) {
  const engine::Image& image = texture.image();
  // The size check guarantees four bytes for each texel, which the pointer arithmetic in
  // opaque_rect relies on.
  if (texture.is_placeholder() || image.format != engine::ImageFormat::Rgba8 || image.empty() ||
      image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
    return {};
  const int limit = std::min(image.width, image.height) / 2;
  for (int inset = 0; inset < limit; ++inset) {
    const int x1 = image.width - inset, y1 = image.height - inset;
    // The corners clear last: test them before the whole rectangle.
    if (!opaque_rect(image, inset, inset, inset + 1, inset + 1) ||
        !opaque_rect(image, x1 - 1, y1 - 1, x1, y1) || !opaque_rect(image, x1 - 1, inset, x1, inset + 1) ||
        !opaque_rect(image, inset, y1 - 1, inset + 1, y1))
      continue;
    if (opaque_rect(image, inset, inset, x1, y1))
      return engine::Rect2(float(inset), float(inset), float(x1 - inset), float(y1 - inset));
  }
  return {};
}

// The null measured pointer makes the next update_holes scan the texture before using its opaque
// rectangle.
void CutOutPicture::add_cover(const engine::TextureRect* cover) {
  covers_.push_back({cover, nullptr, {}});
}

void CutOutPicture::add_cover(const engine::CanvasItem* cover,
                              std::function<std::vector<engine::Rect2>()> opaque) {
  painted_.push_back({cover, std::move(opaque)});
}

// Rebuilds the list from scratch. When this picture is hidden or has no texture, every cover is
// skipped and the list ends up empty.
void CutOutPicture::update_holes() {
  std::vector<engine::Rect2> holes;
  const bool shown = is_visible_in_tree() && get_texture() && get_texture()->width() > 0;
  const engine::Transform2D to_local = get_global_transform().affine_inverse();
  for (Cover& cover : covers_) {
    const engine::TextureRect& picture = *cover.picture;
    const std::shared_ptr<engine::Texture>& texture = picture.get_texture();
    if (!shown || !texture || texture->width() <= 0 || !picture.is_visible_in_tree() ||
        shown_alpha(picture) < 1.0f)
      continue;
    // Scanning the pixels is expensive, so the result is kept until the cover shows another
    // texture object.
    if (cover.measured != texture.get()) {
      cover.measured = texture.get();
      cover.opaque = opaque_middle(*texture);
    }
    if (!cover.opaque.has_area()) continue;
    engine::Rect2 dest, source;
    picture.picture_rects(dest, source);
    if (!source.has_area() || !dest.has_area()) continue;
    // A texel in from the opaque texels, for filtering, in the cover's own units.
    const engine::Vector2 scale = dest.size / source.size;
    // Maps texels to the cover's units. With the opaque part starting at texel 4, a source and
    // destination at 0 and a scale of 0.5, the low edge lands at (4 + 1) * 0.5 = 2.5.
    const engine::Vector2 lo = dest.position + (cover.opaque.position + engine::Vector2(1, 1) - source.position) * scale;
    const engine::Vector2 hi = dest.position + (cover.opaque.end() - engine::Vector2(1, 1) - source.position) * scale;
    // Only translation and scale keep a rectangle a rectangle.
    const engine::Transform2D t = to_local * picture.get_global_transform();
    if (std::abs(t.x.y) > 1e-6f || std::abs(t.y.x) > 1e-6f) continue;
    // A negative scale swaps the two corners, hence the minimum and absolute difference below.
    const engine::Vector2 a = t.xform(lo), b = t.xform(hi);
    // A unit spare for the rasteriser's rounding.
    const engine::Rect2 hole = engine::Rect2(engine::Vector2(std::min(a.x, b.x), std::min(a.y, b.y)),
                                             engine::Vector2(std::abs(b.x - a.x), std::abs(b.y - a.y)))
                                   .grow(-1.0f);
    // Shrinking takes two units off each dimension, so a 10 by 2 rectangle becomes 8 by 0 and is
    // dropped.
    if (hole.size.x > 0.0f && hole.size.y > 0.0f) holes.push_back(hole);
  }
  // These covers report rectangles in their own units, so no texel margin applies. The callback
  // runs on each update while its cover qualifies, which lets the rectangles change freely.
  for (const PaintedCover& cover : painted_) {
    if (!shown || !cover.item->is_visible_in_tree() || shown_alpha(*cover.item) < 1.0f) continue;
    const engine::Transform2D t = to_local * cover.item->get_global_transform();
    if (std::abs(t.x.y) > 1e-6f || std::abs(t.y.x) > 1e-6f) continue;
    for (const engine::Rect2& rect : cover.opaque()) {
      const engine::Vector2 a = t.xform(rect.position), b = t.xform(rect.end());
      const engine::Rect2 hole =
          engine::Rect2(engine::Vector2(std::min(a.x, b.x), std::min(a.y, b.y)),
                        engine::Vector2(std::abs(b.x - a.x), std::abs(b.y - a.y)))
              .grow(-1.0f);
      if (hole.size.x > 0.0f && hole.size.y > 0.0f) holes.push_back(hole);
    }
  }
  // Covers are visited in a fixed order, so an unchanged scene yields an equal list and costs no
  // redraw.
  if (holes == holes_) return;
  holes_ = std::move(holes);
  queue_redraw();
}

void CutOutPicture::_draw() {
  const std::shared_ptr<engine::Texture>& texture = get_texture();
  // With nothing to leave out, the base class draws the whole picture.
  if (holes_.empty() || !texture || texture->width() <= 0) {
    TextureRect::_draw();
    return;
  }
  engine::Rect2 dest, source;
  picture_rects(dest, source);
  if (!source.has_area() || !dest.has_area()) return;
  // The holes in whole texels, and the grid of cuts they make.
  const int width = int(std::lround(source.size.x)), height = int(std::lround(source.size.y));
  struct Span {
    int x0, y0, x1, y1;
  };
  std::vector<Span> cut;
  std::vector<int> xs = {0, width}, ys = {0, height};
  for (const engine::Rect2& hole : holes_) {
    // From the picture's units into texels counted from the source's corner, the reverse of at_x
    // and at_y.
    const engine::Vector2 lo = (hole.position - dest.position) * source.size / dest.size;
    const engine::Vector2 hi = (hole.end() - dest.position) * source.size / dest.size;
    // Low edges round up and high edges round down, so a texel that is only partly hidden is still
    // drawn: 2.3 to 7.8 becomes 3 to 7.
    const Span s{std::clamp(int(std::ceil(lo.x)), 0, width), std::clamp(int(std::ceil(lo.y)), 0, height),
                 std::clamp(int(std::floor(hi.x)), 0, width), std::clamp(int(std::floor(hi.y)), 0, height)};
    if (s.x1 <= s.x0 || s.y1 <= s.y0) continue;
    cut.push_back(s);
    xs.insert(xs.end(), {s.x0, s.x1});
    ys.insert(ys.end(), {s.y0, s.y1});
  }
  // Duplicates must be adjacent for unique to remove them, so sorting comes first. Every hole edge
  // is now a grid line, which puts each cell wholly inside or wholly outside a hole.
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  // Where a texel edge lies in the picture's units; its own edges exactly where the whole
  // picture puts them.
  auto at_x = [&](int u) {
    return u == width ? dest.end().x : dest.position.x + float(u) * dest.size.x / source.size.x;
  };
  auto at_y = [&](int v) {
    return v == height ? dest.end().y : dest.position.y + float(v) * dest.size.y / source.size.y;
  };
  // Testing a cell's top-left corner is therefore enough to classify the whole cell.
  auto in_hole = [&](int x, int y) {
    return std::any_of(cut.begin(), cut.end(),
                       [&](const Span& s) { return x >= s.x0 && x < s.x1 && y >= s.y0 && y < s.y1; });
  };
  // Band by band, each run of cells outside every hole as one rectangle. The texture's own
  // edges clamp it, as they clamp the whole picture.
  for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
    std::size_t i = 0;
    while (i + 1 < xs.size()) {
      if (in_hole(xs[i], ys[j])) {
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      while (end + 1 < xs.size() && !in_hole(xs[end], ys[j])) ++end;
      const engine::Rect2 texels(source.position.x + float(xs[i]), source.position.y + float(ys[j]),
                                 float(xs[end] - xs[i]), float(ys[j + 1] - ys[j]));
      // Neighbouring strips get their common edge from the same function and the same texel index,
      // so they meet there.
      const float x0 = at_x(xs[i]), y0 = at_y(ys[j]);
      draw_texture_rect_region(texture, engine::Rect2(x0, y0, at_x(xs[end]) - x0, at_y(ys[j + 1]) - y0),
                               texels, engine::Color(1, 1, 1, 1), false, false);
      // The run stopped at a hole cell or at the last edge, so the scan resumes there.
      i = end;
    }
  }
}

}  // namespace themes
