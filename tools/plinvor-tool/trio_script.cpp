/*
 * Reads scripted trios from text and hands them out in order as the game's trio source. Lines are
 * split into pieces and pieces into cells, and a bad line adds an error while the lines after it
 * are still read.
 */
#include "trio_script.hpp"

#include <fstream>
#include <memory>
#include <sstream>

namespace tool {

namespace {

std::optional<board::Shape> parse_piece(const std::string& text) {
  std::istringstream cells(text);
  board::Shape shape;
  std::string pair;
  while (cells >> pair) {
    const std::size_t comma = pair.find(',');
    if (comma == std::string::npos) return std::nullopt;
    try {
      std::size_t used_x = 0, used_y = 0;
      const int x = std::stoi(pair.substr(0, comma), &used_x);
      const int y = std::stoi(pair.substr(comma + 1), &used_y);
      // Both numbers must use up their text: "1,2,3" splits at the first comma, and reading y
      // stops after the 2, so it is refused.
      if (used_x != comma || used_y != pair.size() - comma - 1) return std::nullopt;
      if (x < 0 || y < 0 || x > 7 || y > 7) return std::nullopt;
      shape.push_back({x, y});
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  if (shape.empty()) return std::nullopt;
  return shape;
}

}  // namespace

TrioScript parse_trio_script(const std::string& text) {
  TrioScript out;
  std::istringstream lines(text);
  std::string line;
  // Blank and comment lines count too, so the number matches the file.
  for (int number = 1; std::getline(lines, line); ++number) {
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::vector<board::Shape> trio;
    std::istringstream pieces(line);
    std::string piece;
    bool ok = true;
    while (std::getline(pieces, piece, '|')) {
      std::optional<board::Shape> shape = parse_piece(piece);
      if (!shape) {
        ok = false;
        break;
      }
      trio.push_back(std::move(*shape));
    }
    if (!ok || trio.size() != 3) {
      out.errors.push_back("line " + std::to_string(number) +
                           ": three pieces of x,y cells (0 to 7) separated by |");
      continue;
    }
    out.trios.push_back(std::move(trio));
  }
  // Without errors there is thus at least one trio.
  if (out.trios.empty() && out.errors.empty()) out.errors.push_back("no trio");
  return out;
}

// Empty only if the file cannot be opened; format errors come inside the result.
std::optional<TrioScript> load_trio_script(const std::string& path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return parse_trio_script(text.str());
}

// Needs at least one trio for the modulo. Copies of the returned function share one position; two
// trios are dealt 0, 1, 0.
game::TrioSource trio_source(std::vector<std::vector<board::Shape>> trios) {
  auto shared = std::make_shared<std::vector<std::vector<board::Shape>>>(std::move(trios));
  auto next = std::make_shared<std::size_t>(0);
  return [shared, next](board::BoardMask) { return (*shared)[(*next)++ % shared->size()]; };
}

}  // namespace tool
