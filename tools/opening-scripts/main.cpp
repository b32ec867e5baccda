// plinvor-opening-scripts: authors the director's opening sets and writes them as a C++ table.
//
//   plinvor-opening-scripts --out FILE     write the table
//   plinvor-opening-scripts --check FILE   prove every set and compare FILE with a fresh run
//
// Each entry belongs to a starter board (by its id); its first set starts on that board, each
// later set on the board the previous one left, ten sets in all. Two sets are written by hand
// (the five-cell rocket of board 4 and the diagonal burst of board 2, both set 1); the rest are
// planned greedily: clear lines where a piece can, else build towards nearly full lines. The
// sets among the first four that the script marks for it open with a three-cell bar, which the
// catalog reserves, so the director refuses them and skips that set. Entry "10" has no starter
// board; it starts on board 15 turned a quarter and is never armed.

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_sim.hpp"
#include "board/shape_catalog.hpp"
#include "board/starter_boards.hpp"

namespace {

using board::BoardMask;
using board::RouteStep;

struct EntrySpec {
  int key;
  std::set<int> bar_sets;  // sets (1 to 4) that open with a three-cell bar
};

const std::array<EntrySpec, 11> kEntries = {{{2, {2}},
                                             {4, {}},
                                             {5, {}},
                                             {6, {}},
                                             {9, {3}},
                                             {10, {}},
                                             {11, {}},
                                             {14, {1}},
                                             {15, {}},
                                             {19, {1, 4}},
                                             {20, {}}}};

struct AuthoredSet {
  int key;
  int set;
  std::array<RouteStep, 3> steps;
};
const std::array<AuthoredSet, 2> kAuthored = {{
    {4, 1, {{{6, 3, 0}, {19, 2, 6}, {16, 0, 5}}}},
    {2, 1, {{{0, 7, 7}, {16, 6, 6}, {0, 5, 5}}}},
}};

struct Set {
  BoardMask before = 0;
  BoardMask after = 0;
  std::array<RouteStep, 3> steps{};
  int lines = 0;
  int clears = 0;
};

struct Entry {
  int key = 0;
  std::vector<Set> sets;
  int clears = 0;
  int lines = 0;
};

const board::ShapeCatalog& catalog() {
  return board::default_shape_catalog();
}

const board::ShapeData& data(int id) {
  static const std::vector<board::ShapeData> by_id = catalog().shape_data_by_id();
  return by_id[std::size_t(id)];
}

double near_lines(BoardMask mask) {
  double score = 0.0;
  for (const BoardMask line : board::simulation_line_masks) {
    const int filled = std::popcount(mask & line);
    score += filled >= 6 ? 3.0 : filled == 5 ? 1.0 : 0.0;
  }
  return score;
}

BoardMask start_board(int key) {
  for (std::size_t i = 0; i < board::STARTER_BOARDS.size(); ++i) {
    if (board::STARTER_BOARDS[i].id == key) return board::starter_mask(int(i));
  }
  // Entry 10: board 15 turned a quarter clockwise, (x, y) -> (7 - y, x).
  const BoardMask diamond = start_board(15);
  BoardMask turned = 0;
  for (int i = 0; i < 64; ++i) {
    if ((diamond & board::cell_bit(i)) != 0) turned |= board::cell_bit(board::cell_index(7 - i / 8, i % 8));
  }
  return turned;
}

// One set by a small beam search over its three steps: boards emptied and lines cleared first,
// then few blocks left and lines nearly full; the first step is a three-cell bar when `bar` is
// set. Ties keep the earlier placement (ids ascending, origins row-major).
std::optional<std::array<RouteStep, 3>> plan_set(BoardMask start, bool bar) {
  constexpr std::size_t BEAM = 24;
  const int free = board::sim_free_count(start);
  struct Node {
    BoardMask board = 0;
    std::vector<RouteStep> steps;
    int lines = 0;
    int empties = 0;
    double score = 0.0;
  };
  std::vector<Node> beam = {Node{start, {}, 0, 0, 0.0}};
  for (int k = 0; k < 3; ++k) {
    std::vector<Node> next;
    for (const Node& node : beam) {
      for (int id = 0; id < catalog().size(); ++id) {
        if (bar && k == 0) {
          if (id != 1 && id != 2) continue;
        } else if (!board::shape_is_allowed(catalog(), id, free, false)) {
          continue;
        }
        const auto same = std::count_if(node.steps.begin(), node.steps.end(),
                                        [id](const RouteStep& s) { return s.id == id; });
        if (same >= 2) continue;
        const auto fives = std::count_if(node.steps.begin(), node.steps.end(),
                                         [](const RouteStep& s) { return s.id == 5 || s.id == 6; });
        if ((id == 5 || id == 6) && fives >= 2) continue;
        for (const board::Origin& origin : board::sim_legal_origins(node.board, data(id))) {
          const board::SimPlacement result =
              board::sim_place_and_clear(node.board, data(id), origin);
          Node child = node;
          child.board = result.board;
          child.steps.push_back({id, origin.x, origin.y});
          child.lines += result.cleared_lines;
          child.empties += result.cleared_lines > 0 && result.board == 0 ? 1 : 0;
          child.score = 1000.0 * child.empties + 60.0 * child.lines -
                        3.0 * std::popcount(child.board) + 1.5 * near_lines(child.board);
          next.push_back(std::move(child));
        }
      }
    }
    if (next.empty()) return std::nullopt;
    std::stable_sort(next.begin(), next.end(),
                     [](const Node& a, const Node& b) { return a.score > b.score; });
    if (next.size() > BEAM) next.resize(BEAM);
    beam = std::move(next);
  }
  return std::array<RouteStep, 3>{beam[0].steps[0], beam[0].steps[1], beam[0].steps[2]};
}

// Plays a set's steps; nothing when a step does not fit.
std::optional<Set> play(BoardMask before, const std::array<RouteStep, 3>& steps) {
  Set set;
  set.before = before;
  set.steps = steps;
  BoardMask board = before;
  for (const RouteStep& step : steps) {
    if (!catalog().contains(step.id)) return std::nullopt;
    if (!board::sim_can_place(board, data(step.id), {step.x, step.y})) return std::nullopt;
    const board::SimPlacement result = board::sim_place_and_clear(board, data(step.id), {step.x, step.y});
    set.lines += result.cleared_lines;
    board = result.board;
    if (result.cleared_lines > 0 && board == 0) ++set.clears;
  }
  set.after = board;
  return set;
}

std::optional<Entry> author(const EntrySpec& spec) {
  Entry entry;
  entry.key = spec.key;
  BoardMask board = start_board(spec.key);
  for (int number = 1; number <= 10; ++number) {
    std::optional<std::array<RouteStep, 3>> steps;
    for (const AuthoredSet& authored : kAuthored) {
      if (authored.key == spec.key && authored.set == number) steps = authored.steps;
    }
    if (!steps) steps = plan_set(board, spec.bar_sets.contains(number));
    if (!steps) return std::nullopt;
    const std::optional<Set> set = play(board, *steps);
    if (!set) return std::nullopt;
    entry.sets.push_back(*set);
    entry.clears += set->clears;
    entry.lines += set->lines;
    board = set->after;
  }
  return entry;
}

std::string table_text(const std::vector<Entry>& entries) {
  std::ostringstream out;
  out << "// Generated by tools/opening-scripts (plinvor-opening-scripts --out); do not edit.\n"
         "// The director's authored opening sets, one entry per starter board.\n\n"
         "#include \"dealers/director/opening_scripts.hpp\"\n\n"
         "namespace director {\n\n"
         "const std::array<OpeningScript, 11> OPENING_SCRIPTS = {{\n";
  for (const Entry& entry : entries) {
    out << "    {\"" << entry.key << "\", 0, " << entry.clears << ", " << entry.lines << ",\n"
        << "     {{\n";
    for (const Set& set : entry.sets) {
      out << "         {\"" << board::mask_to_text(set.before) << "\", \""
          << board::mask_to_text(set.after) << "\", {{";
      for (std::size_t i = 0; i < 3; ++i) {
        const RouteStep& s = set.steps[i];
        out << (i > 0 ? ", " : "") << "{" << s.id << ", " << s.x << ", " << s.y << "}";
      }
      out << "}}},\n";
    }
    out << "     }}},\n";
  }
  out << "}};\n\n}  // namespace director\n";
  return out.str();
}

std::optional<std::string> run() {
  std::vector<Entry> entries;
  for (const EntrySpec& spec : kEntries) {
    std::optional<Entry> entry = author(spec);
    if (!entry) {
      std::fprintf(stderr, "entry %d: no set fits\n", spec.key);
      return std::nullopt;
    }
    entries.push_back(std::move(*entry));
  }
  return table_text(entries);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::string_view(argv[1]) != "--out" && std::string_view(argv[1]) != "--check")) {
    std::fprintf(stderr, "usage: plinvor-opening-scripts --out FILE | --check FILE\n");
    return 2;
  }
  const std::optional<std::string> text = run();
  if (!text) return 1;
  if (std::string_view(argv[1]) == "--out") {
    std::ofstream file(argv[2]);
    file << *text;
    if (!file) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  std::ifstream file(argv[2]);
  std::stringstream committed;
  committed << file.rdbuf();
  if (committed.str() != *text) {
    std::fprintf(stderr,
                 "%s is not what a run writes: plinvor-opening-scripts --out %s\n", argv[2],
                 argv[2]);
    return 1;
  }
  std::printf("opening scripts: every set proves on its board and the table is current\n");
  return 0;
}
