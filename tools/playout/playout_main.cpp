// plinvor-playout: plays rounds of random legal moves on the board rules and prints the score,
// a quick end-to-end check of masks, catalog, start boards, clears, combo and score. Trios are
// drawn uniformly from the dealable shapes, not by the game's dealers.
//
//   plinvor-playout [--seed N] [--rounds N] [--greedy] [--verbose]
//
// --greedy picks the placement that clears the most lines and leaves the most free cells
// (ties to the first found) instead of a random one, for longer rounds with combos.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_model.hpp"
#include "board/board_sim.hpp"
#include "board/move_rules.hpp"
#include "board/score_rules.hpp"
#include "board/shape_catalog.hpp"
#include "board/starter_bag.hpp"
#include "board/starter_boards.hpp"
#include "engine/os/rng.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace {

struct Options {
  std::uint64_t seed = 1;
  int rounds = 1;
  bool verbose = false;
  bool greedy = false;
};

struct RoundSummary {
  int start = board::EMPTY_START;
  int moves = 0;
  int score = 0;
  int lines = 0;
  int max_combo = 0;
  int board_clears = 0;
  board::BoardMask final_board = 0;
};

bool parse_number(std::string_view text, std::uint64_t& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const std::string copy(text);
  // end marks the first character that was not read, so "12x" stops at the x and is refused; empty
  // text was refused above.
  out = std::strtoull(copy.c_str(), &end, 10);
  return end != nullptr && *end == '\0';
}

// Returns false on the first unknown argument, or on a number option whose value is missing or
// unreadable; options set before that point stay changed.
bool parse_options(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::uint64_t value = 0;
    if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--greedy") {
      options.greedy = true;
    } else if ((arg == "--seed" || arg == "--rounds") && i + 1 < argc &&
               parse_number(argv[i + 1], value)) {
      if (arg == "--seed") options.seed = value;
      // The cap is applied while the value is still 64 bits wide, so a huge count becomes 100000
      // and cannot wrap when narrowed to int.
      if (arg == "--rounds")
        options.rounds = static_cast<int>(std::min<std::uint64_t>(value, 100000));
      // Steps over the value, which would otherwise be read as an argument of its own and refused.
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

void print_board(const board::BoardModel& model) {
  for (int y = 0; y < board::GRID_SIZE; ++y) {
    // The extra element stays zero and ends the string for printf.
    char row[board::GRID_SIZE + 1] = {};
    for (int x = 0; x < board::GRID_SIZE; ++x) {
      row[x] = model.occupied[board::cell_index(x, y)] ? '#' : '.';
    }
    std::printf("    %s\n", row);
  }
}

// Commits a placement on the cell arrays, as the game does, and checks it against the mask
// simulation so that both views of the rules stay in step.
int commit(board::BoardModel& model, const board::Shape& shape, board::Origin origin,
           board::ComboState& combo, RoundSummary& summary) {
  const board::ShapeData data = board::compute_shape_data(shape);
  // The prediction has to be taken before the loop below fills cells, since it starts from the
  // board without the piece.
  const board::SimPlacement predicted = board::sim_place_and_clear(model.mask(), data, origin);
  for (const board::Cell& cell : shape) {
    model.occupied[board::cell_index(origin.x + cell.x, origin.y + cell.y)] = true;
  }
  const board::ClearResult cleared = board::clear_complete_lines(model);
  // Both the resulting board and the line count must match; a mismatch ends the whole program with
  // code 2, while bad arguments give 1.
  if (model.mask() != predicted.board || cleared.lines != predicted.cleared_lines) {
    std::fprintf(stderr, "mask simulation and board arrays disagree\n");
    std::exit(2);
  }
  const bool board_clear = cleared.lines > 0 && model.empty();
  const board::PlacementScore score =
      board::score_placement(combo, static_cast<int>(shape.size()),
                             static_cast<int>(cleared.indices.size()), cleared.lines, board_clear);
  summary.score += score.gain;
  summary.lines += cleared.lines;
  // Read after the scoring call, so the maximum includes the level this placement led to.
  summary.max_combo = std::max(summary.max_combo, combo.combo_level);
  if (board_clear) ++summary.board_clears;
  return score.gain;
}

// Plays trios until none of the pieces still in the tray fits, then returns from inside the inner
// loop. The bag and the generator belong to the caller and carry their state from round to round.
// Random numbers are drawn in a fixed order: the start board, the three shapes, then slots and
// origins unless greedy. Adding or moving a draw changes what a given seed plays.
RoundSummary play_round(const board::ShapeCatalog& catalog, board::StarterBag& bag,
                        engine::Rng& rng, bool greedy, bool verbose) {
  const std::vector<int> dealable = catalog.dealable_ids();
  const std::vector<board::ShapeData> data = catalog.shape_data_by_id();
  RoundSummary summary;
  board::BoardModel model;
  summary.start = bag.next_round_start(rng);
  board::apply_starter(model, summary.start, themes::DEFAULT_BOARD_LOOK.palette.colors());
  board::ComboState combo;
  while (true) {
    std::array<int, 3> trio{};
    // Each slot is drawn independently, so a trio can hold the same shape twice or three times.
    // The random number is a position in dealable, and the value found there is the shape id that
    // indexes data.
    for (int& id : trio)
      id =
          dealable[static_cast<std::size_t>(rng.randi_range(0, std::int64_t(dealable.size()) - 1))];
    std::array<bool, 3> remaining = {true, true, true};
    for (int placed = 0; placed < 3; ++placed) {
      std::array<board::TraySlot, 3> tray{};
      // The slots point into data, which stays unchanged for the whole round; only the remaining
      // flags differ between placements.
      for (int s = 0; s < 3; ++s) tray[s] = {&data[trio[s]], remaining[s]};
      // Tested before each placement, not once per trio, so a round can end with one or two pieces
      // unplaced. Passing this test also means that the random search below has something to find.
      if (!board::has_any_valid_move(model.mask(), tray)) {
        summary.final_board = model.mask();
        return summary;
      }
      int slot = 0;
      board::Origin origin;
      if (greedy) {
        // Starting at -1 lets the first legal placement win even with no line cleared and no free
        // cell left. Lines outrank space: one line with 20 free cells beats no line with 40.
        // Strict comparisons keep the earlier of two equal placements.
        int best_lines = -1;
        int best_free = -1;
        for (int s = 0; s < 3; ++s) {
          if (!remaining[s]) continue;
          for (const board::Origin o : board::sim_legal_origins(model.mask(), data[trio[s]])) {
            const board::SimPlacement p =
                board::sim_place_and_clear(model.mask(), data[trio[s]], o);
            const int free = board::sim_free_count(p.board);
            if (p.cleared_lines > best_lines ||
                (p.cleared_lines == best_lines && free > best_free)) {
              best_lines = p.cleared_lines;
              best_free = free;
              slot = s;
              origin = o;
            }
          }
        }
      } else {
        // A random remaining piece that fits, at a random legal origin.
        board::OriginList legal;
        // Draws slots until one is both unused and placeable. The remaining test is needed besides
        // the empty one, because drawing a used slot leaves legal with the origins of an earlier
        // draw.
        do {
          slot = static_cast<int>(rng.randi_range(0, 2));
          if (remaining[slot]) legal = board::sim_legal_origins(model.mask(), data[trio[slot]]);
        } while (!remaining[slot] || legal.empty());
        origin = legal[static_cast<int>(rng.randi_range(0, legal.size() - 1))];
      }
      remaining[slot] = false;
      // The combo state is declared outside the trio loop, so a combo can run on from one trio
      // into the next.
      const int gain = commit(model, catalog.shape(trio[slot]), origin, combo, summary);
      ++summary.moves;
      if (verbose) {
        std::printf("  move %d: shape %d at (%d, %d), +%d, combo %d, score %d\n", summary.moves,
                    trio[slot], origin.x, origin.y, gain, combo.combo_level, summary.score);
        print_board(model);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse_options(argc, argv, options)) {
    std::fprintf(stderr, "usage: plinvor-playout [--seed N] [--rounds N] [--greedy] [--verbose]\n");
    return 1;
  }
  board::ShapeCatalog catalog;
  // The catalog is filled here, before play_round asks it for ids and shape data.
  catalog.build_shape_catalog();
  engine::Rng rng;
  // Seeded once for the run, not per round: round 3 depends on the draws of rounds 1 and 2, and
  // cannot be replayed alone from the seed printed with it.
  rng.seed(options.seed);
  board::StarterBag bag;
  long long total = 0;
  for (int round = 1; round <= options.rounds; ++round) {
    const RoundSummary s = play_round(catalog, bag, rng, options.greedy, options.verbose);
    // A negative start stands for the empty board and must not be used as an index into the
    // starter boards.
    const std::string_view start =
        s.start < 0 ? std::string_view("empty board") : board::STARTER_BOARDS[s.start].name;
    // The name is a string_view, which need not end in a zero byte, so its length is passed along
    // for %.*s.
    std::printf(
        "round %d (seed %llu, %.*s): %d moves, %d lines, best combo %d, %d board clears, "
        "score %d, final board %s\n",
        round, static_cast<unsigned long long>(options.seed), static_cast<int>(start.size()),
        start.data(), s.moves, s.lines, s.max_combo, s.board_clears, s.score,
        board::mask_to_text(s.final_board).c_str());
    total += s.score;
  }
  if (options.rounds > 1) std::printf("total score %lld\n", total);
  return 0;
}
