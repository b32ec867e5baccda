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
}  // namespace

float Lettering::measure(const std::string& text, float px) const {
  return face ? face->measure_width(text, px) : 0.0f;
}

float Lettering::fit(const std::string& text, float px, float width) const {
  return std::min(px, std::floor(px * width / std::max(1.0f, measure(text, px))));
}

void Lettering::put(std::vector<Item>& items, const std::string& text, Vector2 position, float px,
                    Color fill, float outline, Vector2 zoom, float alpha) const {
  Item item;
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
  std::vector<Item> items;
  if (!face || age < 0.0f) return items;
  if (caption_only) {
    put(items, word, {CAPTION_CENTER.x, 18.0f}, fit(word, 40.0f, 265.0f), word_color, OUTLINE,
        {1, 1});
    return items;
  }
  const float wp = fit(word, 52.0f, 178.0f);
  const float np = fit(number, 88.0f, 126.0f);
  const float w = measure(word, wp);
  const float n = measure(number, np);
  const float left = CAPTION_CENTER.x - (w + n + 20.0f) / 2.0f;
  const float spread = instant ? 1.0f : ease_out((age - 0.06f) / 0.10f);
  const float reveal = instant ? 1.0f : ease_out(age / 0.12f);
  if (reveal > 0.0f) {
    put(items, word, {left + w / 2.0f + 14.0f * (1.0f - spread), 117.0f}, wp, word_color,
        OUTLINE, {1, 1}, reveal);
  }
  if (instant || age >= 0.027f) {
    const float arrive = instant ? 1.0f : ease_out((age - 0.027f) / 0.052f);
    const float hit =
        std::exp(-21.0f * std::max(age - WAVE_POP, 0.0f)) * feedback::smoothstep(0.095f, 0.12f, age);
    const float scale = 0.65f + 0.35f * arrive + (instant ? 0.0f : 0.19f * hit);
    put(items, number, {left + w + 20.0f + n / 2.0f - 17.0f * (1.0f - spread), 106.0f}, np,
        number_color, OUTLINE, {scale, scale});
  }
  // The praise keeps its timing under reduced motion too: it still comes and goes.
  const float praise_in = ease_out((age - 0.145f) / 0.09f);
  const float praise_out = feedback::smoothstep(0.94f, 1.18f, age);
  if (praise_in > 0.0f && praise_out < 1.0f && !subtitle.empty()) {
    const float scale = 0.70f + 0.30f * praise_in;
    put(items, subtitle, {CAPTION_CENTER.x, 29.0f - 13.0f * praise_out},
        fit(subtitle, 39.0f, 284.0f), praise_color, 6.0f, {scale, scale}, 1.0f - praise_out);
  }
  return items;
}

void Lettering::_draw() {
  const std::vector<Item> items = layout();
  if (items.empty()) return;
  auto at = [this](const Item& item, Vector2 offset) {
    draw_set_transform(item.position, 0.0f, item.scale);
    return item.baseline + offset;
  };
  // Shadow, then edge and contour, then the fill: later passes of one item never cover an
  // earlier item's fill.
  if (!pixel) {
    for (const Item& item : items) {
      Color shadow = kSoftShadow;
      shadow.a = 0.048f * item.alpha;
      const Vector2 p = at(item, {0.0f, 7.0f});
      draw_string_outline(face, p, item.text, engine::HorizontalAlignment::Left, -1, item.size,
                          item.outline + 16.0f, shadow);
      draw_string_outline(face, p, item.text, engine::HorizontalAlignment::Left, -1, item.size,
                          item.outline + 9.0f, shadow);
    }
  }
  for (const Item& item : items) {
    Color edge = edge_color;
    edge.a *= item.alpha;
    Color line = contour;
    line.a *= item.alpha;
    if (pixel) {
      draw_string(face, at(item, {2.0f, 3.0f}), item.text, engine::HorizontalAlignment::Left, -1,
                  item.size, edge);
    } else {
      draw_string_outline(face, at(item, {1.0f, 2.0f}), item.text,
                          engine::HorizontalAlignment::Left, -1, item.size, item.outline + 6.0f,
                          edge);
      draw_string_outline(face, at(item, {}), item.text, engine::HorizontalAlignment::Left, -1,
                          item.size, item.outline, line);
    }
  }
  for (const Item& item : items) {
    draw_string(face, at(item, {}), item.text, engine::HorizontalAlignment::Left, -1, item.size,
                item.fill);
  }
  draw_set_transform({});
}

}  // namespace line_clears
