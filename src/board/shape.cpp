/*
 * Reduces piece shapes to a comparable form and derives their turns and mirrors. shape_key moves
 * the cells to the origin and sorts their codes; normalized_shape decodes those codes again, and
 * the orientation list and the picture parser both rely on it. Turning and mirroring can leave
 * negative coordinates behind, so their results need normalising before a comparison.
 */
#include "board/shape.hpp"

#include <algorithm>
#include <limits>

namespace board {

std::vector<int> shape_key(const Shape& raw) {
  std::vector<int> codes;
  if (raw.empty()) return codes;
  int min_x = std::numeric_limits<int>::max();
  int min_y = std::numeric_limits<int>::max();
  for (const Cell& c : raw) {
    min_x = std::min(min_x, c.x);
    min_y = std::min(min_y, c.y);
  }
  codes.reserve(raw.size());
  // The corner "#./##" gives 0, 8, 9. Codes stay unique while a shape is at most 8 wide; an x
  // offset of 8 would read as column 0 of the next row.
  for (const Cell& c : raw) codes.push_back((c.y - min_y) * 8 + (c.x - min_x));
  std::sort(codes.begin(), codes.end());
  return codes;
}

Shape normalized_shape(const Shape& raw) {
  Shape shape;
  for (int code : shape_key(raw)) shape.push_back({code % 8, code / 8});
  return shape;
}

Shape rotated_quarter(const Shape& shape) {
  Shape out;
  out.reserve(shape.size());
  for (const Cell& c : shape) out.push_back({-c.y, c.x});
  return out;
}

Shape mirrored(const Shape& shape) {
  Shape out;
  out.reserve(shape.size());
  for (const Cell& c : shape) out.push_back({-c.x, c.y});
  return out;
}

std::vector<Shape> shape_orientations(const Shape& shape) {
  std::vector<Shape> result;
  for (Shape turned : {shape, mirrored(shape)}) {
    for (int turn = 0; turn < 4; ++turn) {
      Shape normal = normalized_shape(turned);
      // Symmetric shapes repeat themselves: a square leaves one entry, while an L of four cells
      // leaves eight.
      if (std::find(result.begin(), result.end(), normal) == result.end()) {
        result.push_back(std::move(normal));
      }
      turned = rotated_quarter(turned);
    }
  }
  return result;
}

bool is_special_shape(const Shape& shape) {
  if (shape.size() == 1) return true;
  if (shape.size() != 3) return false;
  auto has = [&](int x, int y) {
    return std::find(shape.begin(), shape.end(), Cell{x, y}) != shape.end();
  };
  // The coordinates are compared exactly, so a diagonal has to arrive in normalised form to be
  // recognised.
  if (!has(1, 1)) return false;
  return (has(0, 0) && has(2, 2)) || (has(2, 0) && has(0, 2));
}

Shape shape_from_picture(std::string_view picture) {
  Shape shape;
  int x = 0;
  int y = 0;
  for (char ch : picture) {
    if (ch == '/') {
      ++y;
      x = 0;
      continue;
    }
    if (ch == '#') shape.push_back({x, y});
    ++x;
  }
  return normalized_shape(shape);
}

}  // namespace board
