/*
 * Works out where each caption text stands at the current age and draws it from an offscreen
 * picture, its stamp, one per role. Position, zoom and fade are applied when the picture is drawn,
 * so animating them needs no new stamp; a change of text, size, colours, face or screen scale
 * does. A stamp is requested in one frame and drawn once its canvas has no update pending.
 * `stamp_ahead` does the same work before the caption shows, by way of the same keys.
 */
#include "feedback/line_clears/celebration_lettering.hpp"

#include <algorithm>
#include <cmath>

#include "feedback/effect_math.hpp"
#include "feedback/line_clears/celebration_rules.hpp"

namespace line_clears {

using engine::Color;
using engine::Vector2;

namespace {

constexpr Color kSoftShadow{0.07f, 0.05f, 0.10f, 1.0f};
constexpr float kShadowDrop = 7.0f;
// `ink_rect` reserves this reach as well, so a wider shadow still fits in its stamp.
constexpr float kShadowReach = 16.0f;
// Stamps are made at the scale they show at, in steps, so that a small change keeps them.
constexpr float kScaleStep = 0.05f;

// The root of the determinant's size ignores rotation and mirroring; stretching by 2 and 0.5 gives
// 1.
float transform_scale(const engine::Transform2D& t) {
  return std::sqrt(std::abs(t.x.x * t.y.y - t.x.y * t.y.x));
}

std::string color_key(Color c) {
  return std::to_string(c.to_rgba32());
}

}  // namespace

// Draws one stamp's item into its picture.
class Lettering::StampInk final : public engine::Node2D {
 public:
  explicit StampInk(const Lettering& owner) : owner_(owner) {}
  // The item is copied because the list it comes from is gone by the time the canvas draws.
  void hold(const Item& item, const engine::Rect2& rect, float scale) {
    item_ = item;
    rect_ = rect;
    scale_ = scale;
    queue_redraw();
  }

 protected:
  void _draw() override {
    // Puts the rect's top-left at the picture's origin: a rect at {-50, -80} with scale 2 is
    // shifted by {100, 160}.
    draw_set_transform(rect_.position * -scale_, 0.0f, {scale_, scale_});
    owner_.draw_passes(*this, item_);
  }

 private:
  const Lettering& owner_;
  Item item_;
  engine::Rect2 rect_;
  float scale_ = 1.0f;
};

float Lettering::measure(const std::string& text, float px) const {
  return face ? face->measure_width(text, px) : 0.0f;
}

// Assumes width grows in proportion to size: 52 units measuring 260 against a limit of 178 gives
// floor(35.6), so 35. The floor of 1 on the measured width avoids dividing by zero for empty text.
float Lettering::fit(const std::string& text, float px, float width) const {
  return std::min(px, std::floor(px * width / std::max(1.0f, measure(text, px))));
}

// Needs a face; `layout_at` returns before calling it when there is none.
void Lettering::put(std::vector<Item>& items, Role role, const std::string& text,
                    Vector2 position, float px, Color fill, float outline, Vector2 zoom,
                    float alpha) const {
  Item item;
  item.role = role;
  item.text = text;
  item.position = position;
  // Centres the text on the item's origin, so zoom grows it from its middle. With ascent 40 and
  // descent 10 the baseline lies at 15, and the text spans -25 to 25.
  item.baseline = {-measure(text, px) / 2.0f, (face->ascent(px) - face->descent(px)) / 2.0f};
  item.size = px;
  item.outline = outline;
  item.scale = zoom;
  item.alpha = alpha;
  item.fill = fill;
  item.fill.a *= alpha;
  items.push_back(std::move(item));
}

std::vector<Lettering::Item> Lettering::layout() const {
  return layout_at(age, instant);
}

// At age `at`; `whole`: every text at its full show at once, as under reduced motion.
std::vector<Lettering::Item> Lettering::layout_at(float at, bool whole) const {
  std::vector<Item> items;
  if (!face || at < 0.0f) return items;
  if (caption_only) {
    put(items, Role::Word, word, {CAPTION_CENTER.x, 18.0f}, fit(word, 40.0f, 265.0f), word_color, OUTLINE,
        {1, 1});
    return items;
  }
  const float wp = fit(word, 52.0f, 178.0f);
  const float np = fit(number, 88.0f, 126.0f);
  const float w = measure(word, wp);
  const float n = measure(number, np);
  // Word, a gap of 20 and number are centred as one line: widths 120 and 60 start it 100 left of
  // the centre.
  const float left = CAPTION_CENTER.x - (w + n + 20.0f) / 2.0f;
  // At spread 0 the word stands 14 units right of its place and the number 17 units left of its
  // own; at 1 both are home.
  const float spread = whole ? 1.0f : ease_out((at - 0.06f) / 0.10f);
  const float reveal = whole ? 1.0f : ease_out(at / 0.12f);
  if (reveal > 0.0f) {
    put(items, Role::Word, word, {left + w / 2.0f + 14.0f * (1.0f - spread), 117.0f}, wp, word_color,
        OUTLINE, {1, 1}, reveal);
  }
  if (whole || at >= 0.027f) {
    const float arrive = whole ? 1.0f : ease_out((at - 0.027f) / 0.052f);
    // The kick is held at zero until 0.095 and decays from `WAVE_POP`; a tenth of a second after
    // that, about an eighth of its strength is left.
    const float hit =
        std::exp(-21.0f * std::max(at - WAVE_POP, 0.0f)) * feedback::smoothstep(0.095f, 0.12f, at);
    const float scale = 0.65f + 0.35f * arrive + (whole ? 0.0f : 0.19f * hit);
    put(items, Role::Number, number, {left + w + 20.0f + n / 2.0f - 17.0f * (1.0f - spread), 106.0f}, np,
        number_color, OUTLINE, {scale, scale});
  }
  // The praise keeps its timing under reduced motion too: it still comes and goes.
  const float praise_in = ease_out((at - 0.145f) / 0.09f);
  // From 0.94 to 1.18 the praise fades while rising 13 units, after which it leaves the list.
  const float praise_out = feedback::smoothstep(0.94f, 1.18f, at);
  if (praise_in > 0.0f && praise_out < 1.0f && !subtitle.empty()) {
    const float scale = 0.70f + 0.30f * praise_in;
    put(items, Role::Subtitle, subtitle, {CAPTION_CENTER.x, 29.0f - 13.0f * praise_out},
        fit(subtitle, 39.0f, 284.0f), praise_color, 6.0f, {scale, scale}, 1.0f - praise_out);
  }
  return items;
}

// The rect is relative to the item's origin and must hold the widest pass, or the shadow would be
// cut off. An outline of 6 gives a pad of 26, and the bottom gets the shadow's drop on top.
engine::Rect2 Lettering::ink_rect(const Item& item) const {
  const float width = measure(item.text, item.size);
  const float pad = item.outline + kShadowReach + 4.0f;
  const float top = item.baseline.y - face->ascent(item.size) - pad;
  const float bottom = item.baseline.y + face->descent(item.size) + pad + kShadowDrop;
  return {{-width / 2.0f - pad, top}, {width + 2.0f * pad, bottom - top}};
}

// Listed back to front, since each pass paints over the ones before it. The fill is made opaque
// because the fade belongs to the drawing of the finished stamp.
std::vector<Lettering::Pass> Lettering::passes(const Item& item) const {
  Color fill = item.fill;
  fill.a = 1.0f;
  if (pixel) return {{{2.0f, 3.0f}, 0.0f, edge_color}, {{}, 0.0f, fill}};
  Color shadow = kSoftShadow;
  shadow.a = 0.048f;
  return {{{0.0f, kShadowDrop}, item.outline + kShadowReach, shadow},
          {{0.0f, kShadowDrop}, item.outline + 9.0f, shadow},
          {{1.0f, 2.0f}, item.outline + 6.0f, edge_color},
          {{}, item.outline, contour},
          {{}, 0.0f, fill}};
}

// Offsets are in the item's own units; the caller's transform, taken as the base, supplies the
// stamp's scale.
void Lettering::draw_passes(engine::CanvasItem& canvas, const Item& item) const {
  const engine::Transform2D base = canvas.draw_transform();
  const auto left = engine::HorizontalAlignment::Left;
  for (const Pass& pass : passes(item)) {
    canvas.draw_set_transform_matrix(base);
    const Vector2 at = item.baseline + pass.offset;
    if (pass.outline > 0.0f) {
      canvas.draw_string_outline(face, at, item.text, left, -1, item.size, pass.outline,
                                 pass.color);
    } else {
      canvas.draw_string(face, at, item.text, left, -1, item.size, pass.color);
    }
  }
}

// The result is in texels from the stamp's top-left. An empty rect means the extent is unknown or
// nothing is inked, and `_draw` then falls back to the whole picture.
engine::Rect2 Lettering::inked_texels(const Item& item, const engine::Rect2& rect,
                                      float scale) const {
  // As the renderer lays the glyphs into the stamp: each pen snapped to a whole texel, its
  // bitmap at the rasterised size scaled to the asked one.
  const engine::ShapedLine line = face->shape(item.text, item.size);
  engine::Rect2 inked;
  bool any = false;
  for (const Pass& pass : passes(item)) {
    for (const engine::ShapedGlyph& g : line.glyphs) {
      engine::GlyphImage image;
      if (g.font == nullptr ||
          !g.font->glyph_image(g.glyph, item.size * scale, pass.outline * scale, image)) {
        // A space has nothing to ink and can be skipped; any other glyph without a bitmap makes
        // the whole measurement unusable.
        const bool blank = g.cluster < item.text.size() && item.text[g.cluster] == ' ';
        if (blank) continue;
        return {};  // not rasterised now: its bitmap's size is not known
      }
      const Vector2 origin =
          ((item.baseline + pass.offset + Vector2{g.x, g.y} - rect.position) * scale).round();
      const float k = image.texel_scale;
      const engine::Rect2 quad{origin + Vector2{image.left, image.top} * k,
                               Vector2{float(image.w), float(image.h)} * k};
      inked = any ? inked.merge(quad) : quad;
      any = true;
    }
  }
  if (!any) return {};
  // Two texels round it: the filter's reach past the last inked texel, and the float error of
  // the pens' snapping. The texels beyond are clear, so drawing them changes no pixel.
  const Vector2 from{std::max(0.0f, std::floor(inked.position.x - 2.0f)),
                     std::max(0.0f, std::floor(inked.position.y - 2.0f))};
  // The limits match the canvas size set in `stamped`, so the region never reaches past the
  // picture.
  const Vector2 to{std::min(std::ceil(rect.size.x * scale), std::ceil(inked.end().x + 2.0f)),
                   std::min(std::ceil(rect.size.y * scale), std::ceil(inked.end().y + 2.0f))};
  if (to.x <= from.x || to.y <= from.y) return {};
  return {from, to - from};
}

// The canvas is made on a role's first use and kept; on-demand updating means it is redrawn on
// request, not every frame.
Lettering::Stamp& Lettering::stamp(Role role) {
  Stamp& out = stamps_[std::size_t(role)];
  if (out.canvas == nullptr) {
    out.canvas = make_child<engine::OffscreenCanvas>("LetteringStamp");
    out.canvas->set_update_mode(engine::OffscreenUpdate::OnDemand);
    out.ink = out.canvas->make_child<StampInk>(*this);
  }
  return out;
}

// Whatever changes the picture must be in this key, or an outdated stamp would go on being shown.
// Position, zoom and alpha are left out on purpose, as they change while the caption animates.
std::string Lettering::stamp_key(const Item& item, float scale) const {
  Color fill = item.fill;
  fill.a = 1.0f;
  return item.text + '|' + std::to_string(item.size) + '|' + std::to_string(item.outline) + '|' +
         std::to_string(scale) + '|' + (pixel ? "p" : "s") + color_key(fill) +
         color_key(contour) + color_key(edge_color) + std::to_string(std::uintptr_t(face.get()));
}

float Lettering::stamp_scale() const {
  // At the caption's own scale: the number's short kick above it is not worth a new stamp.
  const float screen = transform_scale(get_global_transform_with_canvas());
  // A scale of 1.37 becomes 1.35. Anything that would round to zero is held at one step, so the
  // stamp keeps a size.
  return std::max(kScaleStep, std::round(screen / kScaleStep) * kScaleStep);
}

// True means the stamp was already requested for this key, not that its picture is finished;
// `needs_update` tells that. On a mismatch it records the new key and queues the redraw.
bool Lettering::stamped(const Item& item, float scale) {
  Stamp& s = stamp(item.role);
  std::string key = stamp_key(item, scale);
  if (s.key == key) return true;
  s.key = std::move(key);
  s.rect = ink_rect(item);
  const Vector2 pixels = s.rect.size * scale;
  s.canvas->set_size(int(std::ceil(pixels.x)), int(std::ceil(pixels.y)));
  s.inked = inked_texels(item, s.rect, scale);
  s.ink->hold(item, s.rect, scale);
  s.canvas->request_update();
  return false;
}

// Null until the role's stamp has first been made.
std::shared_ptr<engine::Texture> Lettering::stamp_picture(Role role) const {
  const Stamp& s = stamps_[std::size_t(role)];
  return s.canvas != nullptr ? s.canvas->texture() : nullptr;
}

bool Lettering::stamping() const {
  return std::any_of(stamps_.begin(), stamps_.end(), [](const Stamp& s) {
    return s.canvas != nullptr && s.canvas->needs_update();
  });
}

// Requests at most one stamp per call and returns true while there is work left, so it is to be
// called again, a frame later, until it returns false. Without a face the list is empty and it
// returns false at once.
bool Lettering::stamp_ahead() {
  if (stamping()) return true;
  // A time at which every text shows, the praise too.
  const std::vector<Item> items = layout_at(0.5f, true);
  const float scale = stamp_scale();
  for (const Item& item : items) {
    if (!stamped(item, scale)) return true;
  }
  return false;
}

void Lettering::_draw() {
  const std::vector<Item> items = layout();
  if (items.empty()) return;
  const float scale = stamp_scale();
  bool restamping = false;  // one new stamp a frame keeps the glyph atlas within its frame
  for (const Item& item : items) {
    Stamp& s = stamp(item.role);
    // A text whose stamp is out of date is left out for this frame, so an old picture is not shown
    // in its place. Texts with a current stamp are still drawn.
    if (s.key != stamp_key(item, scale)) {
      if (restamping) continue;
      restamping = true;
      stamped(item, scale);
      continue;
    }
    if (s.canvas->needs_update()) continue;  // made at the next frame
    draw_set_transform(item.position, 0.0f, item.scale);
    const engine::Color fade{1, 1, 1, item.alpha};
    if (!s.inked.has_area()) {
      draw_texture_rect(s.canvas->texture(), s.rect, false, fade);
      continue;
    }
    // Only the inked texels: the clear margin round them costs blended pixels and moves none.
    const engine::Texture& picture = *s.canvas->texture();
    // One texel's size in item units. It comes from the picture's real size because that was
    // rounded up: 136.8 texels become 137, and dividing by the scale instead would misplace the
    // region slightly.
    const Vector2 unit{s.rect.size.x / float(picture.width()), s.rect.size.y / float(picture.height())};
    const engine::Rect2 shown{s.rect.position + s.inked.position * unit, s.inked.size * unit};
    draw_texture_rect_region(s.canvas->texture(), shown, s.inked, fade, false, false);
  }
  draw_set_transform({});
}

}  // namespace line_clears
