#include "themes/pluesch/stage/opaque_bars.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "themes/art/cut_out_picture.hpp"

namespace themes::plush {

namespace {

struct Bar {
  int first = 0, end = 0;  // the lines it spans
  int low = 0, high = 0;   // how far it reaches along them
};

// Lines [first, end) of the middle, each opaque from its `low` edge outwards to reach_low[line]
// and from its `high` edge to reach_high[line]: of the spans of lines about the middle's centre,
// the one whose narrowest reach adds the most beyond the middle.
Bar widest_bar(int first, int end, int low, int high, const std::vector<int>& reach_low,
               const std::vector<int>& reach_high) {
  Bar best{first, end, low, high};
  long best_added = 0;
  int out_low = 0, out_high = 1 << 30;
  // Grows the span from the middle's centre line outwards one line a side at a time.
  const int centre = (first + end) / 2;
  for (int a = centre, b = centre + 1; a >= first && b <= end; --a, ++b) {
    out_low = std::max({out_low, reach_low[std::size_t(a - first)],
                        reach_low[std::size_t(b - 1 - first)]});
    out_high = std::min({out_high, reach_high[std::size_t(a - first)],
                         reach_high[std::size_t(b - 1 - first)]});
    const long added = long(low - out_low + out_high - high) * long(b - a);
    if (added > best_added) {
      best_added = added;
      best = {a, b, out_low, out_high};
    }
  }
  return best;
}

}  // namespace

std::vector<engine::Rect2> opaque_bars(const engine::Texture& texture) {
  const engine::Rect2 middle = opaque_middle(texture);
  if (!middle.has_area()) return {};
  const engine::Image& image = texture.image();
  const auto opaque = [&](int x, int y) {
    return image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4 + 3] == 255;
  };
  const int x0 = int(middle.position.x), y0 = int(middle.position.y);
  const int x1 = int(middle.end().x), y1 = int(middle.end().y);
  // Per row of the middle, how far out it stays opaque to the left and right; per column, up
  // and down.
  std::vector<int> left, right, up, down;
  for (int y = y0; y < y1; ++y) {
    int x = x0;
    while (x > 0 && opaque(x - 1, y)) --x;
    left.push_back(x);
    x = x1;
    while (x < image.width && opaque(x, y)) ++x;
    right.push_back(x);
  }
  for (int x = x0; x < x1; ++x) {
    int y = y0;
    while (y > 0 && opaque(x, y - 1)) --y;
    up.push_back(y);
    y = y1;
    while (y < image.height && opaque(x, y)) ++y;
    down.push_back(y);
  }
  const Bar rows = widest_bar(y0, y1, x0, x1, left, right);
  const Bar columns = widest_bar(x0, x1, y0, y1, up, down);
  return {engine::Rect2(float(x0), float(y0), float(x1 - x0), float(y1 - y0)),
          engine::Rect2(float(rows.low), float(rows.first), float(rows.high - rows.low),
                        float(rows.end - rows.first)),
          engine::Rect2(float(columns.first), float(columns.low), float(columns.end - columns.first),
                        float(columns.high - columns.low))};
}

}  // namespace themes::plush
