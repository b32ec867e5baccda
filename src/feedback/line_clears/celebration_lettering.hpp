#pragma once
// The celebration's lettering: "Combo" and the number springing in side by side with the
// praise word above them (a milestone wave), or the milestone caption alone over the count
// tile. Outlined text with a soft shadow, or pixel lettering with a hard offset edge and no
// soft shadow. It has no clock: its owner sets the age and asks for a redraw, and every redraw
// lays the texts out again from the fields.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/canvas_item.hpp"
#include "engine/render/font.hpp"

namespace line_clears {

class Lettering : public engine::Node2D {
 public:
  struct Item {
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

 protected:
  void _draw() override;

 private:
  void put(std::vector<Item>& items, const std::string& text, engine::Vector2 position, float px,
           engine::Color fill, float outline, engine::Vector2 zoom, float alpha = 1.0f) const;
};

}  // namespace line_clears
