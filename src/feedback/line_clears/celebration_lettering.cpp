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
constexpr float kShadowReach = 16.0f;
// Stamps are made at the scale they show at, in steps, so that a small change keeps them.
constexpr float kScaleStep = 0.05f;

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
  void hold(const Item& item, const engine::Rect2& rect, float scale) {
    item_ = item;
    rect_ = rect;
    scale_ = scale;
    queue_redraw();
  }

 protected:
  void _draw() override {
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

float Lettering::fit(const std::string& text, float px, float width) const {
  return std::min(px, std::floor(px * width / std::max(1.0f, measure(text, px))));
}

void Lettering::put(std::vector<Item>& items, Role role, const std::string& text,
                    Vector2 position, float px, Color fill, float outline, Vector2 zoom,
                    float alpha) const {
  Item item;
  item.role = role;
  item.text = text;
  item.position = position;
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
  const float left = CAPTION_CENTER.x - (w + n + 20.0f) / 2.0f;
  const float spread = whole ? 1.0f : ease_out((at - 0.06f) / 0.10f);
  const float reveal = whole ? 1.0f : ease_out(at / 0.12f);
  if (reveal > 0.0f) {
    put(items, Role::Word, word, {left + w / 2.0f + 14.0f * (1.0f - spread), 117.0f}, wp, word_color,
        OUTLINE, {1, 1}, reveal);
  }
  if (whole || at >= 0.027f) {
    const float arrive = whole ? 1.0f : ease_out((at - 0.027f) / 0.052f);
    const float hit =
        std::exp(-21.0f * std::max(at - WAVE_POP, 0.0f)) * feedback::smoothstep(0.095f, 0.12f, at);
    const float scale = 0.65f + 0.35f * arrive + (whole ? 0.0f : 0.19f * hit);
    put(items, Role::Number, number, {left + w + 20.0f + n / 2.0f - 17.0f * (1.0f - spread), 106.0f}, np,
        number_color, OUTLINE, {scale, scale});
  }
  // The praise keeps its timing under reduced motion too: it still comes and goes.
  const float praise_in = ease_out((at - 0.145f) / 0.09f);
  const float praise_out = feedback::smoothstep(0.94f, 1.18f, at);
  if (praise_in > 0.0f && praise_out < 1.0f && !subtitle.empty()) {
    const float scale = 0.70f + 0.30f * praise_in;
    put(items, Role::Subtitle, subtitle, {CAPTION_CENTER.x, 29.0f - 13.0f * praise_out},
        fit(subtitle, 39.0f, 284.0f), praise_color, 6.0f, {scale, scale}, 1.0f - praise_out);
  }
  return items;
}

engine::Rect2 Lettering::ink_rect(const Item& item) const {
  const float width = measure(item.text, item.size);
  const float pad = item.outline + kShadowReach + 4.0f;
  const float top = item.baseline.y - face->ascent(item.size) - pad;
  const float bottom = item.baseline.y + face->descent(item.size) + pad + kShadowDrop;
  return {{-width / 2.0f - pad, top}, {width + 2.0f * pad, bottom - top}};
}

void Lettering::draw_passes(engine::CanvasItem& canvas, const Item& item) const {
  const engine::Transform2D base = canvas.draw_transform();
  auto at = [&](Vector2 offset) {
    canvas.draw_set_transform_matrix(base);
    return item.baseline + offset;
  };
  const auto left = engine::HorizontalAlignment::Left;
  if (!pixel) {
    Color shadow = kSoftShadow;
    shadow.a = 0.048f;
    const Vector2 p = at({0.0f, kShadowDrop});
    canvas.draw_string_outline(face, p, item.text, left, -1, item.size,
                               item.outline + kShadowReach, shadow);
    canvas.draw_string_outline(face, p, item.text, left, -1, item.size, item.outline + 9.0f,
                               shadow);
    canvas.draw_string_outline(face, at({1.0f, 2.0f}), item.text, left, -1, item.size,
                               item.outline + 6.0f, edge_color);
    canvas.draw_string_outline(face, at({}), item.text, left, -1, item.size, item.outline,
                               contour);
  } else {
    canvas.draw_string(face, at({2.0f, 3.0f}), item.text, left, -1, item.size, edge_color);
  }
  Color fill = item.fill;
  fill.a = 1.0f;
  canvas.draw_string(face, at({}), item.text, left, -1, item.size, fill);
}

Lettering::Stamp& Lettering::stamp(Role role) {
  Stamp& out = stamps_[std::size_t(role)];
  if (out.canvas == nullptr) {
    out.canvas = make_child<engine::OffscreenCanvas>("LetteringStamp");
    out.canvas->set_update_mode(engine::OffscreenUpdate::OnDemand);
    out.ink = out.canvas->make_child<StampInk>(*this);
  }
  return out;
}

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
  return std::max(kScaleStep, std::round(screen / kScaleStep) * kScaleStep);
}

bool Lettering::stamped(const Item& item, float scale) {
  Stamp& s = stamp(item.role);
  std::string key = stamp_key(item, scale);
  if (s.key == key) return true;
  s.key = std::move(key);
  s.rect = ink_rect(item);
  const Vector2 pixels = s.rect.size * scale;
  s.canvas->set_size(int(std::ceil(pixels.x)), int(std::ceil(pixels.y)));
  s.ink->hold(item, s.rect, scale);
  s.canvas->request_update();
  return false;
}

bool Lettering::stamping() const {
  return std::any_of(stamps_.begin(), stamps_.end(), [](const Stamp& s) {
    return s.canvas != nullptr && s.canvas->needs_update();
  });
}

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
    if (s.key != stamp_key(item, scale)) {
      if (restamping) continue;
      restamping = true;
      stamped(item, scale);
      continue;
    }
    if (s.canvas->needs_update()) continue;  // made at the next frame
    draw_set_transform(item.position, 0.0f, item.scale);
    draw_texture_rect(s.canvas->texture(), s.rect, false, {1, 1, 1, item.alpha});
  }
  draw_set_transform({});
}

}  // namespace line_clears
