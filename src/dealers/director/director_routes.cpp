// Routes that lead a board to empty: straight bars along one axis, greedy clearing moves, a
// parallel pair; the conversion of a route into a dealt trio; the visible and accessibility
// ratings; the validity test of a clean-up route; and the randomized clean-up search.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "dealers/director/director.hpp"
#include "dealers/director/director_math.hpp"

namespace director {

namespace {

// Doubles as the cost of a route that does not exist and, negated, as the rating of a trio whose
// pieces cannot all be placed.
constexpr double INF = std::numeric_limits<double>::infinity();

// Straight piece ids by length 1 to 5, for rows and for columns.
constexpr std::array<int, 6> ROW_BARS = {-1, 0, 16, 1, 3, 5};
// The index is the bar length. Slot 0 is a filler: a line picked for filling has a gap, so the
// length looked up is at least 1. Both tables share id 0 for length 1.
constexpr std::array<int, 6> COLUMN_BARS = {-1, 0, 17, 2, 4, 6};

bool cell_set(BoardMask mask, int x, int y) {
  return (mask & board::cell_bit(board::cell_index(x, y))) != 0;
}

// Cell of position `p` on line `line` of the axis.
int axis_cell(int axis, int line, int p) {
  // Axis 0 walks along a row, so the position is x; axis 1 walks down a column, so the position is
  // y.
  return axis == 0 ? board::cell_index(p, line) : board::cell_index(line, p);
}

// Counts both orientations together, so one horizontal and one vertical bar already make two.
int bars_in(std::span<const int> ids) {
  return int(std::count_if(ids.begin(), ids.end(),
                           [](int id) { return id == BAR5_HORIZONTAL || id == BAR5_VERTICAL; }));
}

}  // namespace

// Greedy: each pass takes the occupied line that is cheapest to complete and drops one straight
// bar at the start of its longest gap. An empty result means either failure or a board that was
// empty already, so callers must tell the two apart.
std::vector<RouteStep> Director::_opening_axis_route(BoardMask mask, int axis) {
  std::vector<RouteStep> route;
  BoardMask board = mask;
  while (board != 0 && route.size() < 48) {
    int best_line = -1;
    double best_rating = 0.0;
    int best_start = 0;
    int best_length = 0;
    for (int line = 0; line < 8; ++line) {
      const BoardMask line_mask = board::simulation_line_masks[std::size_t(axis * 8 + line)];
      // Empty lines need no clearing, and filling one would cost eight cells.
      if ((board & line_mask) == 0) continue;
      int missing = 0;
      int gaps = 0;
      int longest_start = 0;
      int longest = 0;
      for (int p = 0; p < 8;) {
        if ((board & board::cell_bit(axis_cell(axis, line, p))) != 0) {
          ++p;
          continue;
        }
        const int start = p;
        while (p < 8 && (board & board::cell_bit(axis_cell(axis, line, p))) == 0) ++p;
        const int length = p - start;
        ++gaps;
        missing += length;
        if (length > longest) {
          longest = length;
          longest_start = start;
        }
      }
      if (gaps == 0) continue;
      // Missing cells dominate, then the number of gaps; the line index only breaks ties towards
      // higher lines. Two missing cells in one gap rate -3.25, in two gaps -3.5, and three in one
      // gap -4.75.
      const double rating = -1.5 * missing - 0.25 * gaps + 0.002 * line;
      if (best_line < 0 || rating > best_rating) {
        best_line = line;
        best_rating = rating;
        best_start = longest_start;
        best_length = longest;
      }
    }
    if (best_line < 0) return {};
    // A gap of 6 or 7 is started with a 3, leaving 3 or 4 for a later pass; a 5 would leave a stub
    // of 1 or 2.
    const int length = best_length >= 6 ? 3 : std::min(best_length, 5);
    const int id = (axis == 0 ? ROW_BARS : COLUMN_BARS)[std::size_t(length)];
    const Origin origin = axis == 0 ? Origin{best_start, best_line} : Origin{best_line, best_start};
    const board::ShapeData& data = shape_data(id);
    if (!board::sim_can_place(board, data, origin)) return {};
    board = board::sim_place_and_clear(board, data, origin).board;
    route.push_back({id, origin.x, origin.y});
  }
  // Cells can remain here when the 48-step cap ended the loop; such a partial route is dropped.
  return board == 0 ? route : std::vector<RouteStep>{};
}

// One point per move plus small surcharges, so three bars of which one is the single cell cost
// 3.05. An empty route costs infinity and loses every comparison with a real one, which is why an
// empty board needs its own handling in callers.
double Director::_opening_route_cost(std::span<const RouteStep> route) {
  if (route.empty()) return INF;
  double cost = double(route.size());
  for (const RouteStep& step : route) {
    if (step.id == 0) cost += 0.05;
    if (step.id == 11) cost += 0.3;
  }
  return cost;
}

// Gives each listed shape that fits one random origin and a random rating, and keeps the highest.
// Shapes without an origin draw no numbers, so the random sequence depends on the board as well as
// on the order of the ids.
std::optional<RouteStep> Director::_opening_seed_move(BoardMask mask) {
  engine::Rng& rng = source_.generator_rng();
  std::optional<RouteStep> best;
  double best_rating = 0.0;
  for (int id : {9, 10, 12, 13, 14, 15, 7, 1, 2, 3, 4}) {
    const board::ShapeData& data = shape_data(id);
    const board::OriginList origins = board::sim_legal_origins(mask, data);
    if (origins.empty()) continue;
    const Origin origin = origins[int(rng.randi_range(0, origins.size() - 1))];
    // Clearing tilts the choice without deciding it: two lines add 4, which a draw more than 4
    // higher still beats.
    const double rating = rng.randf_range(0.0, 10.0) +
                          2.0 * board::sim_place_and_clear(mask, data, origin).cleared_lines;
    if (!best || rating > best_rating) {
      best = RouteStep{id, origin.x, origin.y};
      best_rating = rating;
    }
  }
  return best;
}

// Turns the head of a route into the dealt trio and keeps the rest as the remaining route: of five
// steps, three are dealt and two kept. Steps are replayed in order, because a later one may fit
// only after earlier clears. Any failure gives an empty plan.
DirectorPlan Director::_opening_deal_route(BoardMask mask, std::span<const RouteStep> route,
                                           const std::string& reason) {
  DirectorPlan plan;
  plan.quality = 30.0;
  plan.opening_support = true;
  plan.opening_reason = reason;
  plan.clear_route_moves = int(route.size());
  BoardMask board = mask;
  const std::size_t dealt = std::min<std::size_t>(3, route.size());
  for (std::size_t i = 0; i < dealt; ++i) {
    const RouteStep& step = route[i];
    if (!catalog_.contains(step.id)) return {};
    const board::ShapeData& data = shape_data(step.id);
    if (!board::sim_can_place(board, data, {step.x, step.y})) return {};
    plan.add_step(step.id, {step.x, step.y});
    board = board::sim_place_and_clear(board, data, {step.x, step.y}).board;
  }
  plan.remaining_route = std::vector<RouteStep>(route.begin() + std::ptrdiff_t(dealt), route.end());
  // Routes shorter than three are padded with seed moves, placed after the route's own steps so
  // they cannot block them.
  while (plan.size() < 3) {
    const std::optional<RouteStep> seed = _opening_seed_move(board);
    if (!seed) return {};
    plan.add_step(seed->id, {seed->x, seed->y});
    board = board::sim_place_and_clear(board, shape_data(seed->id), {seed->x, seed->y}).board;
  }
  // The board after all three pieces, padding included, so it need not be empty even when the
  // route itself clears everything.
  plan.expected_mask = board;
  return _verify_trio_solution(mask, plan) ? plan : DirectorPlan{};
}

// Penalizes the bounding box and rewards cells gathered in the same row; columns get no such
// bonus. Four adjacent cells in a row rate -0.48, a 2x2 block -0.60, and four in a column -0.66.
// Every occupied board rates below zero.
double Director::_opening_visible_rating(BoardMask mask) {
  // Without this return the untouched limits would give a box of -8 by -8, rating an empty board
  // as if its area were 64.
  if (mask == 0) return 0.0;
  int top = 8, bottom = -1, left = 8, right = -1;
  double rows = 0.0;
  for (int y = 0; y < 8; ++y) {
    int count = 0;
    for (int x = 0; x < 8; ++x) {
      if (!cell_set(mask, x, y)) continue;
      ++count;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      left = std::min(left, x);
      right = std::max(right, x);
    }
    rows += double(count * count);
  }
  const double area = double((bottom - top + 1) * (right - left + 1));
  return -0.18 * area + 0.015 * rows;
}

// Ties go to rows. If both axes fail, infinity equals infinity and the empty row route is
// returned.
std::vector<RouteStep> Director::_cheaper_axis_route(BoardMask mask) {
  std::vector<RouteStep> rows = _opening_axis_route(mask, 0);
  std::vector<RouteStep> columns = _opening_axis_route(mask, 1);
  return _opening_route_cost(rows) <= _opening_route_cost(columns) ? rows : columns;
}

// Estimates how well the trio plays for someone who does not know the route: two greedy runs with
// opposite leanings place the three shapes in whichever order and spot rates best. The plan's own
// steps are ignored. A run that cannot place three shapes makes the result minus infinity.
double Director::_opening_accessibility(BoardMask mask, const DirectorPlan& plan) {
  std::array<double, 2> values{};
  for (int style = 0; style < 2; ++style) {
    BoardMask board = mask;
    std::vector<bool> placed(plan.shapes.size(), false);
    int clears = 0;
    int lines = 0;
    for (int turn = 0; turn < 3; ++turn) {
      int best_piece = -1;
      Origin best_origin{};
      board::SimPlacement best_result;
      double best_rating = 0.0;
      for (std::size_t piece = 0; piece < plan.shapes.size(); ++piece) {
        if (placed[piece]) continue;
        const board::ShapeData& data = sim_.sim_shape_data(plan.shapes[piece]);
        source_.generator_checkpoint();
        int scanned = 0;
        for (const Origin& origin : board::sim_legal_origins(board, data)) {
          if (++scanned % 24 == 0) source_.generator_checkpoint();
          const board::SimPlacement result = board::sim_place_and_clear(board, data, origin);
          // Stays within a tenth of a point, so it mainly separates near-equal spots: style 0
          // leans to high y and low x, style 1 to the reverse.
          const double lean = 0.012 * origin.y - 0.008 * origin.x;
          const double rating = 100.0 * result.cleared_lines + (result.board == 0 ? 1000.0 : 0.0) +
                                _opening_visible_rating(result.board) -
                                0.16 * occupied_count(result.board) +
                                (style == 0 ? lean : -lean);
          if (best_piece < 0 || rating > best_rating) {
            best_piece = int(piece);
            best_origin = origin;
            best_result = result;
            best_rating = rating;
          }
        }
      }
      if (best_piece < 0) return -INF;
      (void)best_origin;
      placed[std::size_t(best_piece)] = true;
      board = best_result.board;
      lines += best_result.cleared_lines;
      // Counts each turn that ends on an empty board, so an early clear still scores when later
      // pieces leave cells behind.
      if (board == 0) ++clears;
    }
    // An empty board must be tested first, since its empty route would cost infinity. If neither
    // axis offers a route for leftover cells, this run's value becomes minus infinity.
    const double distance =
        board == 0 ? 0.0
                   : std::min(_opening_route_cost(_opening_axis_route(board, 0)),
                              _opening_route_cost(_opening_axis_route(board, 1)));
    values[std::size_t(style)] =
        2000.0 * clears + 8.0 * lines - 30.0 * distance - 0.6 * occupied_count(board);
  }
  // The worse run weighs 0.85 and the better one 0.15: values of 2000 and 0 give only 300.
  return 0.7 * std::min(values[0], values[1]) + 0.15 * (values[0] + values[1]);
}

// Plays up to three greedy moves that each clear a line, then finishes with the cheaper axis
// route. A failed axis search appends nothing, so the steps returned need not reach an empty
// board.
std::vector<RouteStep> Director::_opening_clear_route(BoardMask mask) {
  std::vector<RouteStep> route;
  // Counted once from the starting board; the shape filter uses this same count for all three
  // moves.
  const int free = board::sim_free_count(mask);
  BoardMask board = mask;
  for (int turn = 0; turn < 3 && board != 0; ++turn) {
    std::optional<RouteStep> best;
    BoardMask best_board = 0;
    double best_value = 0.0;
    for (int id = 0; id < catalog_.size(); ++id) {
      if (!shape_allowed(id, free)) continue;
      source_.generator_checkpoint();
      const board::ShapeData& data = shape_data(id);
      for (const Origin& origin : board::sim_legal_origins(board, data)) {
        const board::SimPlacement result = board::sim_place_and_clear(board, data, origin);
        if (result.cleared_lines == 0) continue;
        // Emptying the board outweighs the rest. Otherwise two lines leaving 10 cells score 40
        // before the visible rating, against 22 for one line leaving 4.
        const double value = (result.board == 0 ? 1000.0 : 0.0) + 30.0 * result.cleared_lines -
                             2.0 * occupied_count(result.board) +
                             _opening_visible_rating(result.board);
        if (!best || value > best_value) {
          best = RouteStep{id, origin.x, origin.y};
          best_board = result.board;
          best_value = value;
        }
      }
    }
    if (!best) break;
    route.push_back(*best);
    board = best_board;
  }
  if (board != 0) {
    const std::vector<RouteStep> tail = _cheaper_axis_route(board);
    route.insert(route.end(), tail.begin(), tail.end());
  }
  return route;
}

// Looks for two copies of one shape that clear at least two lines together, then tries a third
// copy and an axis route for what is left. Without such a pair the result is empty.
std::vector<RouteStep> Director::_opening_pair_route(BoardMask mask) {
  std::optional<std::array<RouteStep, 2>> best;
  BoardMask best_board = 0;
  double best_value = 0.0;
  for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 16, 17}) {
    const board::ShapeData& data = shape_data(id);
    const bool tall = data.height > data.width;
    for (const Origin& first : board::sim_legal_origins(mask, data)) {
      source_.generator_checkpoint();
      const board::SimPlacement one = board::sim_place_and_clear(mask, data, first);
      // The first copy must clear nothing, so that it is still in place when the second completes
      // the lines.
      if (one.cleared_lines > 0) continue;
      for (int k = 0; k < 8; ++k) {
        // Tall shapes are paired across columns at the same y, the others across rows at the same
        // x. Overlapping positions fall out in the fit test.
        const Origin second = tall ? Origin{k, first.y} : Origin{first.x, k};
        if (!board::sim_can_place(one.board, data, second)) continue;
        const board::SimPlacement two = board::sim_place_and_clear(one.board, data, second);
        if (two.cleared_lines < 2) continue;
        const double value = (two.board == 0 ? 1000.0 : 0.0) + 40.0 * two.cleared_lines -
                             occupied_count(two.board) + _opening_visible_rating(two.board);
        if (!best || value > best_value) {
          best = std::array<RouteStep, 2>{RouteStep{id, first.x, first.y},
                                          RouteStep{id, second.x, second.y}};
          best_board = two.board;
          best_value = value;
        }
      }
    }
  }
  if (!best) return {};
  std::vector<RouteStep> route = {(*best)[0], (*best)[1]};
  BoardMask board = best_board;
  if (board == 0) return route;
  const int id = (*best)[0].id;
  const board::ShapeData& data = shape_data(id);
  std::optional<RouteStep> third;
  BoardMask third_board = 0;
  double third_value = 0.0;
  // The third copy is added wherever it rates best, even if it clears no line.
  for (const Origin& origin : board::sim_legal_origins(board, data)) {
    const board::SimPlacement result = board::sim_place_and_clear(board, data, origin);
    const double value = 100.0 * result.cleared_lines + _opening_visible_rating(result.board);
    if (!third || value > third_value) {
      third = RouteStep{id, origin.x, origin.y};
      third_board = result.board;
      third_value = value;
    }
  }
  if (third) {
    route.push_back(*third);
    board = third_board;
  }
  if (board != 0) {
    const std::vector<RouteStep> tail = _cheaper_axis_route(board);
    route.insert(route.end(), tail.begin(), tail.end());
  }
  return route;
}

// Replays the route as hands of three under the dealing limits and demands an empty board at the
// end. Accepts 1 to 12 steps.
bool Director::_cleanup_route_valid(BoardMask mask, std::span<const RouteStep> route) {
  if (route.empty() || route.size() > 12) return false;
  BoardMask board = mask;
  int free = 0;
  std::vector<int> picked;
  for (std::size_t i = 0; i < route.size(); ++i) {
    // The free count and the repeat limits belong to a hand, not to the route: a shape used at
    // steps 1 and 2 may appear again at step 3, where a new hand starts.
    if (i % 3 == 0) {
      free = board::sim_free_count(board);
      picked.clear();
    }
    const RouteStep& step = route[i];
    if (!shape_allowed(step.id, free)) return false;
    if (board::same_shape_count(picked, step.id) >= 2) return false;
    if ((step.id == BAR5_HORIZONTAL || step.id == BAR5_VERTICAL) && bars_in(picked) >= 2) {
      return false;
    }
    const board::ShapeData& data = shape_data(step.id);
    if (!board::sim_can_place(board, data, {step.x, step.y})) return false;
    board = board::sim_place_and_clear(board, data, {step.x, step.y}).board;
    picked.push_back(step.id);
  }
  return board == 0;
}

// Each attempt fills holes in a crowded line until the board is empty or no move remains. Routes
// that empty it are validated, dealt and rated, and the best plan is kept. Gives an empty plan for
// an empty or square board, or when nothing qualifies.
DirectorPlan Director::_cleanup_route_search(BoardMask mask) {
  if (mask == 0 || _rhythm_is_square(mask)) return {};
  const double started = source_.now_ms();
  const bool fast = source_.offer_fast();
  const int attempts = fast ? 12 : 24;
  const double time_limit = fast ? 70.0 : 180.0;
  engine::Rng& rng = source_.generator_rng();
  int nodes = 0;
  std::optional<DirectorPlan> best;
  double best_rating = 0.0;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const int axis = attempt % 2;
    BoardMask board = mask;
    std::vector<RouteStep> route;
    std::vector<int> picked;
    int free = 0;
    // Nine moves are three hands, and picks and free count reset on the same steps as in the
    // validity test, so the limits applied below match it.
    for (int turn = 0; turn < 9; ++turn) {
      if (turn % 3 == 0) {
        picked.clear();
        free = board::sim_free_count(board);
      }
      // The band: the occupied lines of the axis, and from attempt 6 on one empty neighbour.
      std::array<bool, 8> band{};
      int fill = -1;
      double fill_score = 0.0;
      for (int line = 0; line < 8; ++line) {
        const int occupied =
            occupied_count(board & board::simulation_line_masks[std::size_t(axis * 8 + line)]);
        if (occupied == 0) continue;
        band[std::size_t(line)] = true;
        // The noise lets a line with 4 cells beat one with 5, but not one with 3, whose best is
        // 4.5.
        const double score = occupied + rng.randf_range(0.0, 1.5);
        if (fill < 0 || score > fill_score) {
          fill = line;
          fill_score = score;
        }
      }
      if (fill < 0) break;
      // The range test comes first so that neighbours -1 and 8 are refused before the mask table
      // is indexed.
      const auto empty_line = [&](int line) {
        return line >= 0 && line < 8 &&
               (board & board::simulation_line_masks[std::size_t(axis * 8 + line)]) == 0;
      };
      if (attempt >= 6) {
        if (empty_line(fill - 1)) {
          band[std::size_t(fill - 1)] = true;
        } else if (empty_line(fill + 1)) {
          band[std::size_t(fill + 1)] = true;
        }
      }
      int hole = -1;
      // Together with the alternating axis, four successive attempts cover both axes from both
      // ends.
      const bool forward = attempt % 4 <= 1;
      for (int k = 0; k < 8 && hole < 0; ++k) {
        const int p = forward ? k : 7 - k;
        const int cell = axis_cell(axis, fill, p);
        if ((board & board::cell_bit(cell)) == 0) hole = cell;
      }
      if (hole < 0) break;
      const int hx = hole % 8;
      const int hy = hole / 8;
      struct Option {
        int id;
        Origin origin;
        double rating;
      };
      std::optional<Option> chosen;
      for (int id = 0; id < catalog_.size(); ++id) {
        if (!shape_allowed(id, free) || board::same_shape_count(picked, id) >= 2) continue;
        if ((id == BAR5_HORIZONTAL || id == BAR5_VERTICAL) && bars_in(picked) >= 2) continue;
        const board::ShapeData& data = shape_data(id);
        // Tries each cell of the shape as the one that covers the hole, so every candidate fills
        // it. For a hole at (3, 2) and a shape cell at (2, 0), the origin is (1, 2).
        for (const board::Cell& cell : catalog_.shape(id)) {
          ++nodes;
          // The node count and clock span all attempts but are read only every 48 nodes, so the
          // node limit takes effect at 16032. The best plan so far is still returned.
          if (nodes % 48 == 0) {
            source_.generator_checkpoint();
            if (nodes >= 16000 || source_.now_ms() - started > time_limit) {
              return best ? *best : DirectorPlan{};
            }
          }
          const Origin origin{hx - cell.x, hy - cell.y};
          if (!board::sim_can_place(board, data, origin)) continue;
          bool inside = true;
          for (const board::Cell& c : catalog_.shape(id)) {
            // Indexing the band relies on the fit test above having rejected origins that reach
            // off the board.
            const int line = axis == 0 ? origin.y + c.y : origin.x + c.x;
            inside = inside && band[std::size_t(line)];
          }
          if (!inside) continue;
          const board::SimPlacement result = board::sim_place_and_clear(board, data, origin);
          // The first two attempts stay close to greedy. Later noise of up to 10 is worth five
          // cells, yet less than one cleared line.
          const double rating = 36.0 * result.cleared_lines + 2.0 * shape_cells(id) +
                                rng.randf_range(0.0, attempt < 2 ? 2.0 : 10.0);
          if (!chosen || rating > chosen->rating) chosen = Option{id, origin, rating};
        }
      }
      if (!chosen) break;
      picked.push_back(chosen->id);
      route.push_back({chosen->id, chosen->origin.x, chosen->origin.y});
      board = board::sim_place_and_clear(board, shape_data(chosen->id), chosen->origin).board;
      if (board != 0) continue;
      if (_cleanup_route_valid(mask, route)) {
        DirectorPlan plan = _opening_deal_route(mask, route, "accessible_cleanup");
        if (!plan.empty() && _rhythm_plan_allowed(mask, plan)) {
          const double rating = _opening_accessibility(mask, plan) - 3.0 * double(route.size());
          // The first plan is kept whatever its rating, even minus infinity; later ones must beat
          // it.
          if (!best || rating > best_rating) {
            plan.cleanup_route = true;
            best = std::move(plan);
            best_rating = rating;
          }
        }
      }
      // An emptied board ends the attempt whether or not its route was accepted.
      break;
    }
    // A rating above 1000 stops the search at once. From the eighth attempt on, having any plan is
    // enough, so further attempts run only while none has been found.
    if (best && (best_rating > 1000.0 || attempt >= 7)) return *best;
  }
  return best ? *best : DirectorPlan{};
}

}  // namespace director
