#pragma once
// A piece shape: integer cells (x to the right, y downwards). A normalised shape has its
// smallest x and y at 0 and its cells sorted by the cell code y * 8 + x, so that two shapes
// are the same piece exactly when their cell lists are equal.

#include <compare>
#include <string_view>
#include <vector>

namespace board {

struct Cell {
  int x = 0;
  int y = 0;
  friend auto operator<=>(const Cell&, const Cell&) = default;
};

using Shape = std::vector<Cell>;

// Sorted cell codes of the normalised shape; the catalog's identity of a shape.
std::vector<int> shape_key(const Shape& raw);
Shape normalized_shape(const Shape& raw);

// Quarter turn clockwise on screen, (x, y) -> (-y, x); mirror, (x, y) -> (-x, y). Not normalised.
Shape rotated_quarter(const Shape& shape);
Shape mirrored(const Shape& shape);

// The distinct normalised orientations: four turns unmirrored, then four turns mirrored.
std::vector<Shape> shape_orientations(const Shape& shape);

// The single cell and the two three-cell diagonals.
bool is_special_shape(const Shape& shape);

// Rows top to bottom separated by '/', '#' a cell, anything else empty ("#./##").
Shape shape_from_picture(std::string_view picture);

}  // namespace board
