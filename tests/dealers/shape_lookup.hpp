#pragma once
// Finds a catalog id by the cells of its shape, so tests name shapes by how they look.

#include <algorithm>
#include <string>
#include <vector>

#include "board/shape_catalog.hpp"

namespace dealers_test {

// `rows` as in board_from_rows: '#' for a cell, top row first. -1 when no id has that shape.
inline int shape_id(const std::vector<std::string>& rows) {
  board::Shape wanted;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      if (rows[y][x] == '#') wanted.push_back({int(x), int(y)});
    }
  }
  const std::vector<board::Shape>& catalog = board::default_shape_catalog().shape_catalog;
  for (std::size_t id = 0; id < catalog.size(); ++id) {
    board::Shape shape = catalog[id];
    if (shape.size() != wanted.size()) continue;
    if (std::is_permutation(shape.begin(), shape.end(), wanted.begin())) return int(id);
  }
  return -1;
}

}  // namespace dealers_test
